// The reference the installer's start is measured against: a dialog from
// the installer's own template that paints nothing of its own and looks for
// nothing. It takes a title only so the benchmark can find it the same way.
#include <windows.h>

static INT_PTR CALLBACK bareDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SetWindowTextA(window, "Tarnwick bare dialog");
        return FALSE;
    }
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(window, 0);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    DialogBoxParamA(instance, "main", nullptr, bareDialogProc, 0);
    return 0;
}
