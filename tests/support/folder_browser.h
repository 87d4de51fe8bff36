// The folder browser an installer shows, answered as a user would: the
// modern picker, whose path field takes a typed folder, or the old tree
// browser, whose OK gives the desktop.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// The modern picker's path field ("File name", an edit of its own); null
// for the old browser and for a message box.
HWND pickerPathField(HWND browser);
// The desktop folder of this prefix's user, as the browsers name it.
std::wstring desktopFolder();
// IDCANCEL cancels. IDOK picks `folder` (the desktop when null): typed into
// the modern picker's path field; the old browser's OK gives the desktop and
// no other. Any other window (a message box) is sent the command alone.
// False where the folder cannot be picked so.
bool answerFolderBrowser(HWND browser, WORD command, const wchar_t *folder = nullptr);
// The texts the browser shows: its title, then each control's.
std::vector<std::wstring> browserTexts(HWND browser);
