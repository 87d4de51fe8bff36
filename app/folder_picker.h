#pragma once
#include <windows.h>
#include <stddef.h>

// The system's modern folder picker: a path field, "New folder", the
// places bar. Where it cannot be made the caller shows the old browser.
enum class PickerAnswer { picked, cancelled, unavailable };

// Modal to `owner`, titled `title`, opening in `startFolder` or, where that
// is gone, in its nearest existing parent (null: the system's choice). The
// folder picked is its file-system path in `path`; a path of `capacity` or
// more characters leaves `path` empty.
PickerAnswer pickFolder(HWND owner, const wchar_t *title, const wchar_t *startFolder, wchar_t *path,
                        size_t capacity);

// Cuts the last folder off a path ("C:\a\b\" and "C:\a\b" give "C:\a\");
// false when nothing is left to cut (a root, or no backslash).
bool cutToParentFolder(wchar_t *path);
