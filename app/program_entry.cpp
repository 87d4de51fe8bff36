#include "command_line.h"
#include "deployment.h"
#include "exit_codes.h"
#include "install_log.h"
#include "installer_dialog.h"
#include "product_facts.h"
#include "silent_install.h"
#include "uninstaller.h"
#include "payload/exclusion_list.h"
#include "base/wide_text.h"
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

// The dialog's run. False when the installer's pictures are damaged: then
// no window came, and the damage box says so unless no boxes are wanted.
static bool runInstallerDialog(HINSTANCE instance, bool boxes)
{
    createInstallerSkin(instance);
    INT_PTR result = DialogBoxParamA(instance, "main", nullptr, installerDialogProc, 0);
    if (result == installerDialogDamaged) {
        if (boxes)
            showInstallerMessage(nullptr, installerTexts().words[textAdviceDamaged], MB_OK | MB_ICONERROR);
    } else if (result) {
        MessageBoxA(nullptr, "E", nullptr, MB_OK);
    }
    releaseInstallerSkin();
    return result != installerDialogDamaged;
}

// The installer as it always was: no command line, exit code 0.
static int runPlainInstaller(HINSTANCE instance)
{
    // One installer at a time; a second one leaves quietly.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, " ");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        return 0;
    }
    if (!makerNameFitsCodePage()) {
        showInstallerMessage(nullptr, installerTexts().words[textWindowsTooOld], MB_OK | MB_ICONERROR);
    } else {
        runInstallerDialog(instance, true);
    }

    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return 0;
}

static bool asksNoBoxes(const CommandLine &line)
{
    return line.suppressMessageBoxes || line.quiet != CommandLine::interactive;
}

static void showTemplate(const CommandLine &line, TextKey key, const wchar_t *name, const wchar_t *value)
{
    if (asksNoBoxes(line))
        return;
    wchar_t text[3000];
    TemplateValue values[] = {{name, value}};
    fillTemplate(text, sizeof text / sizeof *text, installerTexts().words[key], values, 1);
    showInstallerMessage(nullptr, text, key == textUsage ? MB_OK | MB_ICONINFORMATION : MB_OK | MB_ICONERROR);
}

// The component names for the usage: NAME,NAME.
static void componentNames(wchar_t *field, size_t capacity, HINSTANCE instance)
{
    ComponentText components[32];
    int count = loadImageComponents(instance, components, 32);
    field[0] = 0;
    for (int i = 0; i < count; i++) {
        if (i)
            wideAppend(field, capacity, L",");
        wideAppendUtf8(field, capacity, components[i].name);
    }
}

// The run's switches and log: process-wide, as the dialog's state is (a
// function's static would need the C++ runtime's thread-safe guards).
static CommandLine commandLine;
static InstallLog commandLog;

// A deployable installer, or its uninstaller: the switches, the exit
// codes, the log.
static unsigned runDeployable(HINSTANCE instance, bool uninstaller)
{
    CommandLine &line = commandLine;
    if (!parseCommandLine(GetCommandLineA(), line)) {
        wchar_t refused[400];
        wideFromCodePage(CP_ACP, refused, 400, line.refused);
        showTemplate(line, textSwitchRefused, L"switch", refused);
        return exitInvalidSwitch;
    }
    if (line.help) {
        wchar_t names[400];
        componentNames(names, 400, instance);
        showTemplate(line, textUsage, L"components", names);
        return exitInstalled;
    }
    if (line.componentsGiven && !uninstaller) {
        ComponentText components[32];
        int count = loadImageComponents(instance, components, 32);
        ExclusionList check;
        char unknown[400];
        if (!componentExclusions(components, count, line.components, check, unknown, sizeof unknown)) {
            wchar_t refused[500] = L"/COMPONENTS=";
            wideAppendFromCodePage(CP_ACP, refused, 500, unknown);
            showTemplate(line, textSwitchRefused, L"switch", refused);
            return exitInvalidSwitch;
        }
    }
    InstallLog &log = commandLog;
    if (line.logGiven)
        log.open(line.log);
    // The copy that removes the uninstaller runs while it ends.
    if (uninstaller && line.cleanupGiven) {
        unsigned code = runUninstaller(instance, line, log);
        log.close();
        return code;
    }

    HANDLE mutex = CreateMutexA(nullptr, TRUE, " ");
    unsigned code;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        log.line("another installer of this kind is running");
        code = exitAlreadyRunning;
    } else if (!makerNameFitsCodePage()) {
        log.line("this Windows cannot name the maker's folder: it needs Windows 10 version 1903 or later");
        if (!asksNoBoxes(line))
            showInstallerMessage(nullptr, installerTexts().words[textWindowsTooOld], MB_OK | MB_ICONERROR);
        code = exitFailed;
    } else if (uninstaller) {
        code = runUninstaller(instance, line, log);
    } else if (line.quiet != CommandLine::interactive) {
        deployment.log = &log;
        code = runSilentInstall(instance, line, log);
    } else {
        deployment.log = &log;
        installLog = &log;
        presetFolder = line.folderGiven ? line.folder : nullptr;
        if (!runInstallerDialog(instance, !asksNoBoxes(line)))
            log.line("the installer's pictures are damaged: it has no screen to show");
        code = installExitCode;
    }
    log.number("exit code ", code);
    log.close();
    if (mutex) {
        if (code != exitAlreadyRunning)
            ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return code;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    restrictDllSearch();
    appInstance = instance;
    bool uninstaller = isUninstallerImage(instance);
    if (!uninstaller && !deployment.begin(instance))
        return runPlainInstaller(instance);
    return (int)runDeployable(instance, uninstaller);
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
