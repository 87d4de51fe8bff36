#pragma once
#include <windows.h>
#include "language_texts.h"

struct PayloadFailure;
struct FailedItem;

// What the user can do about an item that failed for this reason: its
// key, and its text in the installer's language.
TextKey failureAdviceKey(const FailedItem &item);
const wchar_t *failureAdvice(const FailedItem &item);

// The reports an install can give: what could not be done, where, and the
// system's reason, with what the user can do about it. Each is one message
// box owned by the dialog, captioned with the window title. The texts are
// built wide from the language's templates: the folder is in the
// process's code page, the rest is the installer's own UTF-8.
bool installFailureText(wchar_t *field, size_t capacity, const PayloadFailure &failure, const char *folder);
void showInstallFailure(HWND dialog, const PayloadFailure &failure, const char *folder);

// The chosen folder could be neither entered nor created; `error` is the
// system's error code of the call that failed last.
bool folderFailureText(wchar_t *field, size_t capacity, const char *folder, unsigned long error);
void showFolderFailure(HWND dialog, const char *folder, unsigned long error);
