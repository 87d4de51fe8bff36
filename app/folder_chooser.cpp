#include "folder_chooser.h"
#include "folder_picker.h"
#include "installer_screen.h"
#include "installer_state.h"
#include "installer_texts.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include "discovery/candidate_list.h"
#include "discovery/path_text.h"
#include "resources/resource_ids.h"
#include "skin/skin_focus.h"
#include <wchar.h>

FolderChooser folderChooser;
const char browseEntryText[] = "******** BROWSE ********";

// Path, then the maker's subfolder unless the candidate asks for none. An
// entry that would not fit its field is not listed at all.
bool chooserEntryText(char *field, size_t capacity, const FolderCandidate &candidate)
{
    return textCopy(field, capacity, candidate.folderPath) &&
           (!candidate.appendMakerFolder || textAppend(field, capacity, makerFolderName));
}

static bool hostLabelShown(char *field, size_t capacity, const FolderCandidate &candidate)
{
    if (!candidate.allVersions)
        return textCopy(field, capacity, candidate.hostLabel);
    wchar_t host[hostLabelSize] = L"", shown[chooserLabelRoom];
    wideAppendAnsi(host, hostLabelSize, candidate.hostLabel);
    TemplateValue value = {L"host", host};
    if (fillTemplate(shown, chooserLabelRoom, installerTexts().words[textHostAllVersions], &value, 1) &&
        ansiPathFromWide(field, capacity, shown))
        return true;
    return textCopy(field, capacity, candidate.hostLabel) && textAppend(field, capacity, ", all versions");
}

bool chooserEntryDisplay(char *field, size_t capacity, const FolderCandidate &candidate)
{
    field[0] = 0;
    if (candidate.hostLabel[0] && !(hostLabelShown(field, capacity, candidate) && textAppend(field, capacity, ": ")))
        return false;
    char folder[pathFieldSize];
    return chooserEntryFolder(folder, sizeof folder, candidate) && textAppend(field, capacity, folder);
}

// As the file system spells it where the candidate knows that; the install
// still goes by chooserEntryText, the same folder.
bool chooserEntryFolder(char *field, size_t capacity, const FolderCandidate &candidate)
{
    return textCopy(field, capacity, candidate.shownPath()) &&
           (!candidate.appendMakerFolder || textAppend(field, capacity, makerFolderName));
}

static const wchar_t ellipsis = 0x2026;

// The entry's first `kept` characters, "…", and its characters from `tail` on.
static bool joinAround(wchar_t *field, size_t capacity, const wchar_t *entry, size_t kept, size_t tail,
                       size_t length)
{
    if (kept + 1 + (length - tail) >= capacity)
        return false;
    wmemcpy(field, entry, kept);
    field[kept] = ellipsis;
    wmemcpy(field + kept + 1, entry + tail, length - tail);
    field[kept + 1 + length - tail] = 0;
    return true;
}

static bool fitsAround(wchar_t *field, size_t capacity, const wchar_t *entry, size_t kept, size_t tail,
                       size_t length, int room, TextWidth width, const void *context)
{
    return joinAround(field, capacity, entry, kept, tail, length) &&
           width(field, (int)wcslen(field), context) <= room;
}

bool shortenEntry(wchar_t *field, size_t capacity, const wchar_t *entry, int room, TextWidth width,
                  const void *context)
{
    size_t length = wcslen(entry);
    if (width(entry, (int)length, context) <= room)
        return length < capacity && wmemcpy(field, entry, length + 1);
    // The separators of the path, past the backslashes a network path
    // starts with: the start keeps at least up to the first, the end at
    // least from the one before the last folder.
    enum { mostSeparators = 400 };
    size_t separators[mostSeparators];
    int count = 0;
    size_t from = wcschr(entry, L':') ? 0 : wcsspn(entry, L"\\");
    for (size_t i = from; i < length && count < mostSeparators; i++)
        if (entry[i] == L'\\')
            separators[count++] = i;
    int last = count > 0 && separators[count - 1] == length - 1 ? count - 2 : count - 1;
    if (last >= 1 && fitsAround(field, capacity, entry, separators[0] + 1, separators[last], length, room, width,
                                context)) {
        int head = 0, tail = last;
        for (bool grown = true; grown;) {
            grown = false;
            if (tail - 1 > head && fitsAround(field, capacity, entry, separators[head] + 1, separators[tail - 1],
                                              length, room, width, context)) {
                tail--;
                grown = true;
            } else if (head + 1 < tail && fitsAround(field, capacity, entry, separators[head + 1] + 1,
                                                     separators[tail], length, room, width, context)) {
                head++;
                grown = true;
            }
        }
        return joinAround(field, capacity, entry, separators[head] + 1, separators[tail], length);
    }
    // Too few folders, or the last alone is too long: characters go from
    // the middle, the end as long as fits beside the start, each cut
    // between whole characters. Where no end fits beside the start, the
    // start goes before the end does.
    size_t kept = count > 0 ? separators[0] + 1 : (length < 4 ? length : 4);
    while (kept > 0 && !wideCharacterBoundary(entry, kept, length))
        kept--;
    if (kept >= length)
        return length < capacity && wmemcpy(field, entry, length + 1);
    const size_t heads[] = {kept, 0};
    for (size_t head : heads) {
        for (size_t tail = head + 1; tail < length; tail++)
            if (wideCharacterBoundary(entry, tail, length) &&
                fitsAround(field, capacity, entry, head, tail, length, room, width, context))
                return true;
    }
    // Not even the last character fits beside the ellipsis: it stays all the same.
    size_t end = length - 1;
    while (end > 0 && !wideCharacterBoundary(entry, end, length))
        end--;
    return joinAround(field, capacity, entry, 0, end, length);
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

// A character the code page lacks comes back as '?' or as a look-alike
// ("best fit"): either text could name another folder, so only an exact
// round trip counts.
bool carriesBrowsedPath(const char *path, const WCHAR *widePath, UINT codePage)
{
    WCHAR back[MAX_PATH];
    return path[0] && !lostInConversion(path, (size_t)-1) &&
           MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, path, -1, back, MAX_PATH) > 0 &&
           wcscmp(back, widePath) == 0;
}

bool browseFailureText(wchar_t *field, size_t capacity, const char *path)
{
    const LanguageTexts &words = installerTexts().words;
    if (!path)
        return fillTemplate(field, capacity, words[textBrowseUnusable], nullptr, 0);
    // The path is in the process's code page.
    wchar_t folder[pathFieldSize] = L"";
    wideAppendAnsi(folder, pathFieldSize, path);
    TemplateValue value = {L"folder", folder};
    return fillTemplate(field, capacity, words[textBrowseFailure], &value, 1);
}

// Said in one box; the browse entry stays selected, so no other folder
// takes the chosen one's place.
static void reportBrowsedFolder(HWND dialog, const char *path)
{
    wchar_t text[1600];
    browseFailureText(text, 1600, path);
    showInstallerMessage(dialog, text, MB_OK | MB_ICONEXCLAMATION);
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
    // The browser takes its line in the process's code page: a language it
    // cannot carry exactly would show question marks, so English stands in.
    if (!ansiPathFromWide(browseTitle, sizeof browseTitle, installerTexts().words[textBrowseTitle]))
        textCopy(browseTitle, sizeof browseTitle, "Please Select Your Plug-Ins Folder");
    browseInfo.lpszTitle = browseTitle;
    browseInfo.ulFlags = BIF_RETURNONLYFSDIRS;
}

void FolderChooser::fill(HWND dialog, const CandidateList &list, char *scratch, size_t scratchSize)
{
    candidates = &list;
    int added = 0;
    char shown[pathFieldSize + chooserLabelRoom];
    for (int i = 0; i < CandidateList::capacity && list.entries[i].folderPath[0]; i++) {
        const FolderCandidate &candidate = list.entries[i];
        if (!chooserEntryText(scratch, scratchSize, candidate) || !chooserEntryDisplay(shown, sizeof shown, candidate))
            continue;
        LRESULT index = sendChooser(dialog, CB_ADDSTRING, 0, (LPARAM)shown);
        if (index >= 0)
            sendChooser(dialog, CB_SETITEMDATA, (WPARAM)index, (LPARAM)i);
        added++;
    }
    // In the process's code page, as the list holds it: English where it
    // cannot carry the language's words exactly.
    if (!ansiPathFromWide(browseEntry, sizeof browseEntry, installerTexts().words[textBrowseEntry]))
        textCopy(browseEntry, sizeof browseEntry, browseEntryText);
    sendChooser(dialog, CB_ADDSTRING, 0, (LPARAM)browseEntry);
    candidateCount = added;
    customFolderListed = 0;
    listDropped = false;
    startEntry = preselectedEntry(dialog, list);
    sendChooser(dialog, CB_SETCURSEL, startEntry, 0);  // notifies nothing: no browser
    moveFocusAway(dialog);
}

// The first entry, as it always was; an installer of plug-ins chooses the
// newest host's, wherever it stands in the list.
int FolderChooser::preselectedEntry(HWND dialog, const CandidateList &list) const
{
    if (!list.pluginWidths)
        return 0;
    int newest = newestHostCandidate(list);
    for (int entry = 0; entry < candidateCount; entry++)
        if (sendChooser(dialog, CB_GETITEMDATA, (WPARAM)entry, 0) == newest)
            return entry;
    return 0;
}

const FolderCandidate *FolderChooser::entryCandidate(HWND dialog, int index) const
{
    if (!candidates || index < 0 || index >= candidateCount)
        return nullptr;
    LRESULT place = sendChooser(dialog, CB_GETITEMDATA, (WPARAM)index, 0);
    return place >= 0 && place < CandidateList::capacity ? &candidates->entries[place] : nullptr;
}

unsigned FolderChooser::entryImages(HWND dialog, int index) const
{
    const FolderCandidate *candidate = entryCandidate(dialog, index);
    return candidates ? candidates->imagesFor(candidate) : folderImages(machineUnknown, noWidth, 0);
}

bool FolderChooser::entryStatusText(HWND dialog, int index, wchar_t *field, size_t capacity) const
{
    if (!capacity)
        return false;
    field[0] = 0;
    if (index == browseEntryIndex())
        return wideAppend(field, capacity, installerTexts().words[textBrowseEntryName]);
    if (const FolderCandidate *candidate = entryCandidate(dialog, index)) {
        char folder[pathFieldSize];
        return chooserEntryFolder(folder, sizeof folder, *candidate) && wideAppendAnsi(field, capacity, folder);
    }
    HWND chooser = GetDlgItem(dialog, IDC_FOLDER_CHOOSER);
    LRESULT length = SendMessageW(chooser, CB_GETLBTEXTLEN, (WPARAM)index, 0);
    return length >= 0 && (size_t)length < capacity && SendMessageW(chooser, CB_GETLBTEXT, (WPARAM)index, (LPARAM)field) >= 0;
}

void FolderChooser::notify(HWND dialog, int code)
{
    if (remaking)
        return;
    // The highlighted row's folder stays on the status line no longer than
    // the list is dropped.
    if (code == CBN_CLOSEUP)
        showEntryStatus(nullptr);
    if (code == CBN_SELCHANGE || code == CBN_SELENDCANCEL)
        moveFocusAway(dialog);
    if (code == CBN_SELCHANGE && !browseEntrySelected(dialog))
        startEntry = (int)sendChooser(dialog, CB_GETCURSEL, 0, 0);
    if (code == CBN_DROPDOWN) {
        fitDroppedWidth(dialog);
        listDropped = true;
        return;
    }
    // Every closing of the list sends one of these two. Whether the list
    // was dropped is read too: the order of the list's notifications is the
    // system's.
    if (code != CBN_SELENDOK && code != CBN_SELENDCANCEL)
        return;
    bool wasDropped = listDropped || sendChooser(dialog, CB_GETDROPPEDSTATE, 0, 0);
    listDropped = false;
    // Posted: the list finishes closing before the browser opens.
    if (code == CBN_SELENDOK && wasDropped && browseEntrySelected(dialog))
        PostMessageA(dialog, WM_CHOOSER_BROWSE, 0, 0);
}

int droppedListWidth(int fieldWidth, int widestEntry, int room)
{
    if (widestEntry <= fieldWidth)
        return fieldWidth;
    return widestEntry < room ? widestEntry : (room > fieldWidth ? room : fieldWidth);
}

void FolderChooser::fitDroppedWidth(HWND dialog) const
{
    HWND chooser = GetDlgItem(dialog, IDC_FOLDER_CHOOSER);
    RECT field;
    if (!chooser || !GetWindowRect(chooser, &field))
        return;
    HDC dc = GetDC(chooser);
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(chooser, WM_GETFONT, 0, 0));
    int count = (int)sendChooser(dialog, CB_GETCOUNT, 0, 0), widest = 0;
    for (int i = 0; i < count; i++) {
        wchar_t text[pathFieldSize + chooserLabelRoom];
        LRESULT length = SendMessageW(chooser, CB_GETLBTEXTLEN, (WPARAM)i, 0);
        SIZE size;
        if (length < 0 || length >= (LRESULT)(sizeof text / sizeof *text) ||
            SendMessageW(chooser, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text) < 0 ||
            !GetTextExtentPoint32W(dc, text, (int)length, &size))
            continue;
        if (size.cx > widest)
            widest = size.cx;
    }
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(chooser, dc);
    // The list's own margins round its text: the borders, a little space
    // each side, and the scroll bar when the entries outgrow the list.
    int margins = 2 * GetSystemMetrics(SM_CXBORDER) + 2 * (metrics.tmAveCharWidth / 2 + 1);
    RECT list;
    int itemHeight = (int)sendChooser(dialog, CB_GETITEMHEIGHT, 0, 0);
    if (sendChooser(dialog, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&list) && itemHeight > 0 &&
        count * itemHeight > list.bottom - list.top)
        margins += GetSystemMetrics(SM_CXVSCROLL);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoW(MonitorFromWindow(chooser, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    int fieldWidth = field.right - field.left;
    int width = droppedListWidth(fieldWidth, widest + margins, monitor.rcWork.right - field.left);
    sendChooser(dialog, CB_SETDROPPEDWIDTH, (WPARAM)width, 0);
}

// The browse entry is always the last.
bool FolderChooser::browseEntrySelected(HWND dialog) const
{
    int selected = (int)sendChooser(dialog, CB_GETCURSEL, 0, 0);
    return selected >= 0 && selected == (int)sendChooser(dialog, CB_GETCOUNT, 0, 0) - 1;
}

// Where the picker opens: the folder of the entry last selected, else the
// desktop, where the old browser began.
void FolderChooser::startFolder(HWND dialog, wchar_t *folder, size_t capacity, char *scratch, size_t scratchSize) const
{
    folder[0] = 0;
    scratch[0] = 0;
    const FolderCandidate *candidate = entryCandidate(dialog, startEntry);
    if (candidate)
        chooserEntryText(scratch, scratchSize, *candidate);
    else if (customFolderListed && startEntry == candidateCount &&
             sendChooser(dialog, CB_GETLBTEXTLEN, (WPARAM)startEntry, 0) < (LRESULT)scratchSize)
        sendChooser(dialog, CB_GETLBTEXT, (WPARAM)startEntry, (LPARAM)scratch);
    if (scratch[0] && wideAppendAnsi(folder, capacity, scratch))
        return;
    folder[0] = 0;
    if (capacity >= MAX_PATH)
        SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder);
}

// The old browser, where the modern picker cannot be made.
static PickerAnswer oldBrowser(BROWSEINFOA &browseInfo, WCHAR (&widePath)[MAX_PATH])
{
    LPITEMIDLIST picked = SHBrowseForFolderA(&browseInfo);
    if (!picked)
        return PickerAnswer::cancelled;
    if (!SHGetPathFromIDListW(picked, widePath))
        widePath[0] = 0;
    CoTaskMemFree(picked);
    return PickerAnswer::picked;
}

void FolderChooser::browse(HWND dialog, char *scratch, size_t scratchSize)
{
    WCHAR start[MAX_PATH];
    startFolder(dialog, start, MAX_PATH, scratch, scratchSize);
    WCHAR widePath[MAX_PATH] = L"";
    // The picker's title is wide text: the user's language in every code page.
    PickerAnswer answer = pickFolder(dialog, installerTexts().words[textBrowseTitle], start, widePath, MAX_PATH);
    if (answer == PickerAnswer::unavailable)
        answer = oldBrowser(browseInfo, widePath);
    if (answer == PickerAnswer::cancelled) {
        sendChooser(dialog, CB_SETCURSEL, 0, 0);
        return;
    }
    // The folder's own name, converted here: under UTF-8 it may take more
    // than MAX_PATH bytes, which the field holds.
    scratch[0] = 0;
    if (!widePath[0] ||
        !WideCharToMultiByte(CP_ACP, 0, widePath, -1, scratch, (int)scratchSize, nullptr, nullptr) ||
        !carriesBrowsedPath(scratch, widePath, CP_ACP)) {
        reportBrowsedFolder(dialog, nullptr);
        return;
    }
    if (!finishBrowsedFolder(scratch, scratchSize) || !SetCurrentDirectoryA(scratch)) {
        reportBrowsedFolder(dialog, scratch);
        return;
    }
    listFolder(dialog, scratch);
}

void FolderChooser::listFolder(HWND dialog, const char *folder)
{
    if (customFolderListed)
        sendChooser(dialog, CB_DELETESTRING, candidateCount, 0);
    sendChooser(dialog, CB_INSERTSTRING, candidateCount, (LPARAM)folder);
    sendChooser(dialog, CB_SETCURSEL, candidateCount, 0);
    customFolderListed = 1;
    startEntry = candidateCount;
}
