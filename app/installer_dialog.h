#pragma once
#include <windows.h>

INT_PTR CALLBACK installerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// What the dialog ends with when its screen has no background to show (the
// installer is damaged): it is never shown.
enum { installerDialogDamaged = 2 };
