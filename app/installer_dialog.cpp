#include "installer_dialog.h"
#include "chooser_window.h"
#include "exit_codes.h"
#include "folder_chooser.h"
#include "folder_install.h"
#include "deployment.h"
#include "install_failure.h"
#include "install_progress.h"
#include "installer_screen.h"
#include "installer_state.h"
#include "installer_texts.h"
#include "window_placement.h"
#include "base/text_field.h"
#include "discovery/candidate_list.h"
#include "discovery/folder_discovery.h"
#include "discovery/host_machine.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include "payload/payload_widths.h"
#include "resources/resource_ids.h"
#include "skin/skin_control.h"
#include <string.h>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

HINSTANCE appInstance;
int installFinished;
char installFolder[pathFieldSize];
char workPath[pathFieldSize];
unsigned installExitCode = exitUserLeft;
const PayloadItems *installItemReports;
InstallLog *installLog;
const char *presetFolder;
static bool installRunning;  // the install command, with its failure box or the folder browser
static bool extracting;      // files are being written: the window may not close

static void onInitDialog(HWND dialog)
{
    installFinished = 0;
    installExitCode = exitUserLeft;
    if (!initInstallerScreen(dialog)) {
        installExitCode = exitFailed;
        EndDialog(dialog, installerDialogDamaged);
        return;
    }
    folderChooser.fillBrowseInfo(dialog, workPath);
    discoverInstallFolders(appInstance, workPath, pathCapacity(), installLog, false, systemNativeMachine());
    folderChooser.fill(dialog, candidateList, workPath, pathCapacity());
    if (presetFolder && textCopy(workPath, pathCapacity(), presetFolder) && finishBrowsedFolder(workPath, pathCapacity()))
        folderChooser.listFolder(dialog, workPath);
    returnScreenDC();
    SetWindowTextW(dialog, installerTexts().title);
    offerSystemMenu(dialog);
    placeInstallerScreen(dialog);
    startScreenKeyboard(dialog);
}

// The folder of the selected entry, refused when it would not fit the
// field, with the widths of the images it takes, and the host's default folder that
// has to be made first (or null). A candidate's folder is its own text, not
// the entry's, which shows the host's name too. The browse entry names no
// folder: with it selected there is nothing to report.
static bool readChosenFolder(HWND dialog, unsigned &folderImages, const char *&hostFolderToMake)
{
    int selected = (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return false;
    folderImages = folderChooser.entryImages(dialog, selected);
    hostFolderToMake = nullptr;
    if (const FolderCandidate *candidate = folderChooser.entryCandidate(dialog, selected)) {
        if (candidate->createdOnInstall)
            hostFolderToMake = candidate->folderPath;
        return chooserEntryText(installFolder, pathCapacity(), *candidate);
    }
    LRESULT length = SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETLBTEXTLEN, selected, 0);
    if (length < 0 || length >= (LRESULT)pathCapacity())
        return false;
    return SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETLBTEXT, selected, (LPARAM)installFolder) >= 0 &&
           strcmp(installFolder, folderChooser.browseEntry) != 0;
}

static void runInstallCommand(HWND dialog)
{
    unsigned folderImages = 0;
    const char *hostFolder = nullptr;
    if (!installGateOpen())
        return;
    // The browse entry names no folder: Install opens the browser, as
    // choosing the entry does. The folder picked is then selected, and the
    // next Install installs into it.
    if (folderChooser.browseEntrySelected(dialog)) {
        folderChooser.browse(dialog, workPath, pathCapacity());
        return;
    }
    if (!readChosenFolder(dialog, folderImages, hostFolder))
        return;
    // Recorded afresh for every attempt, so a retry cannot fill the table.
    exclusionList.clear();
    recordExclusions(exclusionList);

    // Both reports leave the dialog choosing: the user can close the editor
    // that holds a file, or pick another folder, and install again. A
    // host's default plug-in folder that is not there yet is made first.
    InstallProgress progress;
    progress.begin(dialog);
    PayloadProgress report = {InstallProgress::onReport, &progress};
    FolderInstall install = {appInstance, installFolder, hostFolder, folderImages, &exclusionList, &report,
                             installItemReports, 0, 0, {}};
    extracting = true;
    bool installed = installIntoFolder(install);
    extracting = false;
    // Keys pressed meanwhile were meant for the screen as it was.
    progress.end();
    if (install.folderError || install.deployError) {
        unsigned long error = install.folderError ? install.folderError : install.deployError;
        installExitCode = exitCodeForError(error);
        showFolderFailure(dialog, install.folderError ? installFolder : deployment.folder, error);
        return;
    }
    if (!installed) {
        installExitCode = exitCodeForFailure(install.failure);
        showInstallFailure(dialog, install.failure, installFolder);
        return;
    }

    installExitCode = exitInstalled;
    installFinished = 1;
    applyFinishedLook();
    MoveWindow(GetDlgItem(dialog, IDC_FOLDER_CHOOSER), 16, 1000, 50, 10, TRUE);
    focusFinishedScreen(dialog);
    enlargeScreenFont();
    InvalidateRect(dialog, nullptr, TRUE);
}

static INT_PTR onCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case IDOK:
        // A failure box runs its own message loop: an IDOK posted meanwhile,
        // or Enter pressed twice, must not start a second install inside it.
        if (installRunning)
            return 0;
        if (installFinished)
            break;
        installRunning = true;
        runInstallCommand(dialog);
        installRunning = false;
        return 0;
    case IDCANCEL:
        // Half-way, a file may be written and the next not: the install
        // finishes first.
        if (extracting) {
            MessageBeep(MB_ICONWARNING);
            return 0;
        }
        break;
    case IDC_FOLDER_CHOOSER:
        folderChooser.notify(dialog, code);
        return 0;
    default:
        return 0;
    }
    EndDialog(dialog, 0);
    return 1;
}

INT_PTR CALLBACK installerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A mouse message that a skin control takes goes no further.
    if (routeScreenMouse(dialog, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog(dialog);
        return 0;  // the system sets no focus of its own
    case WM_COMMAND:
        return onCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    case WM_PAINT:
        paintInstallerScreen();
        return 0;
    case WM_NCHITTEST:
        if (LRESULT where = screenHitTest(dialog, lParam)) {
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, where);
            return TRUE;
        }
        return FALSE;
    case WM_MOVING:
        keepOnItsMonitor(*(RECT *)lParam);
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DPICHANGED:
        rescaleInstallerScreen(dialog, LOWORD(wParam), (const RECT *)lParam);
        return TRUE;
    case WM_MEASUREITEM:
        return measureChooserItem(dialog, *(MEASUREITEMSTRUCT *)lParam);
    case WM_DRAWITEM:
        return drawChooserItem(dialog, *(const DRAWITEMSTRUCT *)lParam);
    case WM_SKIN_NOTIFY:
        onSkinNotify(dialog, wParam);
        return 0;
    case WM_CHOOSER_BROWSE:
        // The entry was chosen in the list; one browser at a time, and none
        // once the list has gone with the finished screen.
        if (!installRunning && !installFinished && folderChooser.browseEntrySelected(dialog)) {
            installRunning = true;
            folderChooser.browse(dialog, workPath, pathCapacity());
            installRunning = false;
        }
        return 0;
    case WM_GETOBJECT:
        // The skin's own object for the client area; anything else the
        // system answers.
        if (LRESULT answer = answerScreenReader(wParam, lParam)) {
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, answer);
            return TRUE;
        }
        return FALSE;
    }
    return 0;
}
