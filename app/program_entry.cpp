#include "installer_dialog.h"
#include "installer_screen.h"
#include "installer_state.h"
#include "process_hygiene.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    restrictDllSearch();

    // One installer at a time; a second one leaves quietly.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, " ");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        return 0;
    }
    appInstance = instance;
    createInstallerSkin(instance);

    if (DialogBoxParamA(instance, "main", nullptr, installerDialogProc, 0))
        MessageBoxA(nullptr, "E", nullptr, MB_OK);

    releaseInstallerSkin();

    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}
