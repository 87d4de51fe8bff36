#include "folder_chooser.h"
#include "base/text_field.h"
#include "discovery/candidate_list.h"
#include "resources/resource_ids.h"
#include "skin/skin_focus.h"

FolderChooser folderChooser;
const char browseEntryText[] = "******** BROWSE ********";

// Path, then the maker's subfolder unless the candidate asks for none. An
// entry that would not fit its field is not listed at all.
bool chooserEntryText(char *field, size_t capacity, const FolderCandidate &candidate)
{
    return textCopy(field, capacity, candidate.folderPath) &&
           (!candidate.appendMakerFolder || textAppend(field, capacity, makerFolderName));
}

// The browser's result as a listed folder: ends with one backslash. No path
// at all counts as a cancelled browse.
bool finishBrowsedFolder(char *path, size_t capacity)
{
    size_t length = textLength(path, capacity);
    if (length == 0 || length == capacity)
        return false;
    return path[length - 1] == '\\' || textAppend(path, capacity, "\\");
}

static LRESULT sendChooser(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, message, wParam, lParam);
}

// Takes the keyboard focus away from the list, so that the mouse wheel or a
// key does not change the folder by accident: to the skin's controls, where
// no mark shows it until a key is pressed. Once the keyboard is in use the
// list keeps the focus, since its arrows choose the folder; and when the
// focus has already left it (Tab closes the list), it stays where it went.
static void moveFocusAway(HWND dialog)
{
    if (!skinFocus.holder) {
        SendDlgItemMessageA(dialog, IDC_FOCUS_SINK, BM_CLICK, 0, 0);
        return;
    }
    if (GetFocus() == GetDlgItem(dialog, IDC_FOLDER_CHOOSER) && !skinFocus.marksShown)
        skinFocus.focusControl(skinFocus.focused());
}

void FolderChooser::fillBrowseInfo(HWND dialog, char *displayName)
{
    ZeroMemory(&browseInfo, sizeof browseInfo);
    browseInfo.hwndOwner = dialog;
    browseInfo.pszDisplayName = displayName;
    browseInfo.lpszTitle = "Please Select Your Plug-Ins Folder";
    browseInfo.ulFlags = BIF_RETURNONLYFSDIRS;
}

void FolderChooser::fill(HWND dialog, const CandidateList &candidates, char *scratch, size_t scratchSize)
{
    int added = 0;
    for (const FolderCandidate &candidate : candidates.entries) {
        if (!candidate.folderPath[0])
            break;
        if (!chooserEntryText(scratch, scratchSize, candidate))
            continue;
        sendChooser(dialog, CB_ADDSTRING, 0, (LPARAM)scratch);
        added++;
    }
    sendChooser(dialog, CB_ADDSTRING, 0, (LPARAM)browseEntryText);
    candidateCount = added;
    customFolderListed = 0;
    sendChooser(dialog, CB_SETCURSEL, 0, 0);  // notifies nothing: no browser
    moveFocusAway(dialog);
}

void FolderChooser::notify(HWND dialog, int code, char *scratch, size_t scratchSize)
{
    if (code == CBN_SELCHANGE || code == CBN_SELENDCANCEL)
        moveFocusAway(dialog);
    if (code != CBN_SELCHANGE)
        return;
    if ((int)sendChooser(dialog, CB_GETCURSEL, 0, 0) != browseEntryIndex())
        return;

    LPITEMIDLIST picked = SHBrowseForFolderA(&browseInfo);
    if (!picked) {
        sendChooser(dialog, CB_SETCURSEL, 0, 0);
        return;
    }
    // The browser writes at most MAX_PATH characters; the field holds more.
    scratch[0] = 0;
    BOOL gotPath = scratchSize > MAX_PATH && SHGetPathFromIDListA(picked, scratch);
    CoTaskMemFree(picked);
    if (!gotPath || !finishBrowsedFolder(scratch, scratchSize) || !SetCurrentDirectoryA(scratch)) {
        sendChooser(dialog, CB_SETCURSEL, 0, 0);
        return;
    }
    if (customFolderListed)
        sendChooser(dialog, CB_DELETESTRING, candidateCount, 0);
    sendChooser(dialog, CB_INSERTSTRING, candidateCount, (LPARAM)scratch);
    sendChooser(dialog, CB_SETCURSEL, candidateCount, 0);
    customFolderListed = 1;
}
