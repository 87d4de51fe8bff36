#pragma once
#include <windows.h>

struct PayloadFailure;

// The one report an install can give: which item, where, and the system's
// reason, with what the user can do about it.
bool installFailureText(char *field, size_t capacity, const PayloadFailure &failure, const char *folder);
void showInstallFailure(HWND dialog, const PayloadFailure &failure, const char *folder);
