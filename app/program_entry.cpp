#include "installer_dialog.h"
#include "installer_screen.h"
#include "installer_state.h"
#include "installer_texts.h"
#include "language_texts.h"
#include "process_hygiene.h"
#include "base/maker_identity.h"
#include "base/text_field.h"

// A maker's name outside ASCII is carried as UTF-8: it names the maker's
// folder and key right only where the process's code page is UTF-8 (Windows
// 10 1903 and later, through the manifest). An older Windows would make a
// folder of other letters, so the installer says so and does nothing.
static bool makerNameFitsCodePage()
{
    return GetACP() == CP_UTF8 || isAscii(makerName);
}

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
    if (!makerNameFitsCodePage()) {
        showInstallerMessage(nullptr, installerTexts().words[textWindowsTooOld], MB_OK | MB_ICONERROR);
    } else {
        createInstallerSkin(instance);
        if (DialogBoxParamA(instance, "main", nullptr, installerDialogProc, 0))
            MessageBoxA(nullptr, "E", nullptr, MB_OK);
        releaseInstallerSkin();
    }

    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}

// The process starts here, not in the C runtime's start-up: that parses a
// command line, sets up thread-local storage, relocations and handlers this
// program never uses, and costs kilobytes of code. msvcrt.dll sets up its own
// state when it is loaded, so its functions work without it.
//
// The one piece of that start-up still needed is running the constructors of
// the process-wide tables, which would otherwise stay all zeros. The linker
// gathers them between two marks: -1, the functions, then a null. They run
// last to first, as the runtime runs them; nothing is destroyed at exit.
extern "C" void (*__CTOR_LIST__[])();

static void runConstructors()
{
    size_t count = 0;
    while (__CTOR_LIST__[count + 1])
        count++;
    for (size_t i = count; i >= 1; i--)
        __CTOR_LIST__[i]();
}

// Seen from outside the installer's code: the link names it as the entry.
extern "C" __attribute__((externally_visible))
#if defined(__i386__)
__attribute__((force_align_arg_pointer))
#endif
void WINAPI installerStart()
{
    runConstructors();
    ExitProcess(WinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT));
}
