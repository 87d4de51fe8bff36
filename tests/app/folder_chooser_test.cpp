#include "app/folder_chooser.h"
#include "base/text_field.h"
#include "discovery/candidate_list.h"
#include "resources/resource_ids.h"
#include "support/folder_browser.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include "window_watcher.h"
#include <gtest/gtest.h>
#include <string.h>
#include <vector>

namespace {

// Handles nothing, so the combo box's own notifications have no effect and the chooser acts only
// when a test calls notify().
INT_PTR CALLBACK plainDialog(HWND, UINT, WPARAM, LPARAM) { return 0; }

struct Chooser : ::testing::Test {
    HWND dialog = nullptr;
    FolderChooser chooser{};
    CandidateList candidates;
    // One buffer serves fillBrowseInfo(), fill() and notify(). Its 400 bytes also set the longest
    // entry that can be listed.
    char scratch[400];

    void SetUp() override
    {
        // A modeless dialog: the call returns at once and the test goes on with the window in
        // existence.
        dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "main", nullptr, plainDialog, 0);
        ASSERT_NE(nullptr, dialog);
        chooser.fillBrowseInfo(dialog, scratch);
    }
    // Also runs when SetUp fails; dialog is then null and DestroyWindow merely fails.
    void TearDown() override { DestroyWindow(dialog); }

    void addCandidate(const char *path, int appendMakerFolder)
    {
        int n = candidates.count();
        textCopy(candidates.entries[n].folderPath, path);
        candidates.entries[n].appendMakerFolder = appendMakerFolder;
    }
    std::vector<std::string> entries()
    {
        std::vector<std::string> texts;
        int count = (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < count; i++) {
            char text[512];
            SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETLBTEXT, i, (LPARAM)text);
            texts.push_back(text);
        }
        return texts;
    }
    int selected() { return (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCURSEL, 0, 0); }
    void choose(int index, int code = CBN_SELCHANGE)
    {
        SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_SETCURSEL, index, 0);
        chooser.notify(dialog, code);
    }
    // Whether the chooser asked for the browser (and takes the request).
    bool browseAsked()
    {
        MSG message;
        return PeekMessageA(&message, dialog, WM_CHOOSER_BROWSE, WM_CHOOSER_BROWSE, PM_REMOVE) != 0;
    }
    // Chooses the browse entry in the dropped list, opens the browser it
    // asks for and answers it with `command`.
    int browse(WORD command)
    {
        WindowWatcher watcher(dialog, command);
        chooser.notify(dialog, CBN_DROPDOWN);
        choose(chooser.browseEntryIndex(), CBN_SELENDOK);
        if (!browseAsked())
            return 0;
        chooser.browse(dialog, scratch, sizeof scratch);
        return watcher.seen();
    }
};

TEST_F(Chooser, ListsCandidatesWithTheMakerFolderThenBrowse)
{
    addCandidate("C:\\Editors\\One\\Plug-Ins\\", 1);
    addCandidate("C:\\Program Files\\Igrafx\\Plug-Ins\\", 0);
    addCandidate("D:\\Three\\", 1);
    chooser.fill(dialog, candidates, scratch, sizeof scratch);

    std::vector<std::string> expected = {
        "C:\\Editors\\One\\Plug-Ins\\Tarnwick\\",
        "C:\\Program Files\\Igrafx\\Plug-Ins\\",
        "D:\\Three\\Tarnwick\\",
        "******** BROWSE ********",
    };
    EXPECT_EQ(expected, entries());
    // The browse entry is not counted: four entries are listed, but three are candidates.
    EXPECT_EQ(3, chooser.candidateCount);
    EXPECT_EQ(0, chooser.customFolderListed);
    EXPECT_EQ(0, selected());
}

TEST_F(Chooser, WithoutCandidatesOnlyBrowseIsListedAndSelected)
{
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    EXPECT_EQ(std::vector<std::string>{"******** BROWSE ********"}, entries());
    EXPECT_EQ(0, selected());
    // With no candidates the browse entry moves up to index 0.
    EXPECT_EQ(0, chooser.browseEntryIndex());
}

// A path that leaves no room for the maker's folder is not listed at all.
TEST_F(Chooser, EntryThatWouldNotFitIsLeftOut)
{
    // With "Tarnwick\" the path would take 396 + 9 = 405 characters, more than scratch holds.
    // Unextended it would fit, so this shows that the entry is dropped rather than listed without
    // the maker's folder.
    std::string longPath = "C:\\" + std::string(392, 'p') + "\\";  // 396 characters
    addCandidate(longPath.c_str(), 1);
    addCandidate("C:\\Fits\\", 1);
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    EXPECT_EQ((std::vector<std::string>{"C:\\Fits\\Tarnwick\\", "******** BROWSE ********"}), entries());
    EXPECT_EQ(1, chooser.candidateCount);
}

// The widest entry's width in the chooser's font, in pixels.
static int entryWidth(HWND chooser, const std::string &entry)
{
    HDC dc = GetDC(chooser);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageA(chooser, WM_GETFONT, 0, 0));
    SIZE size = {};
    GetTextExtentPoint32A(dc, entry.c_str(), (int)entry.size(), &size);
    SelectObject(dc, old);
    ReleaseDC(chooser, dc);
    return size.cx;
}

TEST(DroppedList, AsWideAsItsWidestEntryWithinTheRoom)
{
    struct Case {
        int field, widest, room, expected;
    } cases[] = {
        {300, 120, 900, 300},  // every entry fits: the field's width, as always
        {300, 300, 900, 300},
        {300, 301, 900, 301},
        {300, 640, 900, 640},
        {300, 1400, 900, 900},  // bounded by the work area
        {300, 1400, 200, 300},  // never narrower than the field
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, droppedListWidth(c.field, c.widest, c.room)) << c.field << " " << c.widest << " " << c.room;
}

TEST_F(Chooser, DroppedListFitsTheWidestEntryInTheWorkArea)
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SetWindowPos(dialog, nullptr, work.left, work.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    HWND box = GetDlgItem(dialog, IDC_FOLDER_CHOOSER);
    RECT field;
    GetWindowRect(box, &field);
    const int fieldWidth = field.right - field.left, room = work.right - field.left;

    // Short entries: the list keeps the field's width.
    addCandidate("C:\\Short\\", 1);
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    chooser.notify(dialog, CBN_DROPDOWN);
    EXPECT_EQ(fieldWidth, (int)SendMessageA(box, CB_GETDROPPEDWIDTH, 0, 0));

    // A labelled entry of 200 characters, and one far wider than the screen.
    struct Case {
        size_t length;
        bool widerThanTheScreen;
    } cases[] = {{200, false}, {380, true}};
    for (const Case &c : cases) {
        SendMessageA(box, CB_RESETCONTENT, 0, 0);
        candidates = CandidateList();
        const std::string head = "C:\\Program Files\\Paint.NET\\Effects\\";
        std::string path = head + std::string(c.length - head.size() - 10, 'e') + "\\";
        addCandidate(path.c_str(), 1);
        textCopy(candidates.entries[0].hostLabel, "Paint.NET");
        chooser.fill(dialog, candidates, scratch, sizeof scratch);
        ASSERT_EQ(2u, entries().size());
        const std::string entry = entries()[0];
        EXPECT_EQ("Paint.NET: " + path + "Tarnwick\\", entry);
        chooser.notify(dialog, CBN_DROPDOWN);
        int width = (int)SendMessageA(box, CB_GETDROPPEDWIDTH, 0, 0);
        int text = entryWidth(box, entry);
        SCOPED_TRACE(entry.size());
        EXPECT_GT(text, fieldWidth);
        EXPECT_LE(width, room);
        if (width < room)
            EXPECT_GT(width, text);  // the whole entry and its margins
        if (c.widerThanTheScreen) {
            EXPECT_GT(text, room);
            EXPECT_EQ(room, width);
        }
    }
}

TEST_F(Chooser, BrowsedFolderIsInsertedOnceAndReplacedInPlace)
{
    addCandidate("C:\\One\\", 1);
    chooser.fill(dialog, candidates, scratch, sizeof scratch);

    // Before this call the list is the candidate at 0 and browse at 1. The picked folder takes
    // index 1 and pushes browse to 2, so browseEntryIndex() has to follow for the second browse
    // below to work.
    EXPECT_EQ(1, browse(IDOK));  // the browser answers OK with the desktop
    std::vector<std::string> listed = entries();
    ASSERT_EQ(3u, listed.size());
    std::string picked = listed[1];
    EXPECT_EQ('\\', picked.back());
    EXPECT_TRUE(folderExists(picked)) << picked;
    // The maker's folder is added to candidates that ask for it, not to a folder the user picked.
    EXPECT_EQ(std::string::npos, picked.find("Tarnwick"));
    EXPECT_EQ("******** BROWSE ********", listed[2]);
    EXPECT_EQ(1, selected());
    EXPECT_EQ(1, chooser.customFolderListed);

    EXPECT_EQ(1, browse(IDOK));  // again: replaced, not added
    EXPECT_EQ(3u, entries().size());
    EXPECT_EQ(1, selected());

    // Made only now, so that it counts nothing from the two browses above, which had watchers of
    // their own.
    WindowWatcher watcher(dialog, IDCANCEL);
    choose(1);  // the custom entry itself opens no browser
    EXPECT_EQ(0, watcher.seen());
    EXPECT_EQ(1, selected());
}

// Where the modern picker cannot be made (its class treated as one that is
// registered nowhere), the old browser opens, and its OK gives the desktop,
// listed and selected, as it always did.
TEST_F(Chooser, OldBrowserWhereThePickerCannotBeMade)
{
    ScratchRegistry registry;
    ASSERT_TRUE(registry.setString(HKEY_LOCAL_MACHINE,
                                   "Software\\Classes\\CLSID\\{DC1C5A9C-E88A-4DDE-A5A1-60F82A20AEF7}\\TreatAs", "",
                                   "{0D5B7C61-0A4E-4F2B-9C39-6E0B57A1F3D2}"));
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    std::string title;
    {
        WindowWatcher watcher(dialog, IDOK);
        chooser.notify(dialog, CBN_DROPDOWN);
        choose(chooser.browseEntryIndex(), CBN_SELENDOK);
        ASSERT_TRUE(browseAsked());
        chooser.browse(dialog, scratch, sizeof scratch);
        ASSERT_EQ(1, watcher.seen());
        title = watcher.title();
    }
    EXPECT_EQ("Browse for Folder", title);  // the old browser's, not the picker's
    std::vector<std::string> listed = entries();
    ASSERT_EQ(2u, listed.size());
    char desktop[MAX_PATH * 3] = "";
    WideCharToMultiByte(CP_ACP, 0, desktopFolder().c_str(), -1, desktop, sizeof desktop, nullptr, nullptr);
    EXPECT_EQ(0, lstrcmpiA((std::string(desktop) + "\\").c_str(), listed[0].c_str())) << listed[0];
    EXPECT_EQ(0, selected());
}

TEST_F(Chooser, CancelledBrowseSelectsTheFirstEntryAndKeepsTheCustomOne)
{
    addCandidate("C:\\One\\", 1);
    addCandidate("C:\\Two\\", 1);
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    EXPECT_EQ(1, browse(IDOK));
    // The custom entry comes after both candidates, at index 2, with browse at 3.
    EXPECT_EQ(2, selected());

    // Cancelling must not leave the browse entry selected, since it is no folder; the selection
    // goes to index 0, not back to the custom entry.
    EXPECT_EQ(1, browse(IDCANCEL));
    EXPECT_EQ(0, selected());
    EXPECT_EQ(4u, entries().size());
    EXPECT_EQ(1, chooser.customFolderListed);
}

// The only entry is the browse entry, selected from the start: only a
// choice made in the dropped list asks for the browser. A selection change
// alone (an arrow key, the list closed or open) and a closed list's
// confirmation ask for nothing.
TEST_F(Chooser, OtherNotificationsOpenNothing)
{
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    WindowWatcher watcher(dialog, IDCANCEL);
    for (int code : {CBN_SELENDCANCEL, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_SELENDOK, CBN_SELCHANGE}) {
        choose(0, code);
        EXPECT_FALSE(browseAsked()) << code;
    }
    runWaitingMessages();
    EXPECT_EQ(0, watcher.seen());
    EXPECT_EQ(0, selected());
}

TEST_F(Chooser, BrowserOnlyForTheBrowseEntryChosenInTheDroppedList)
{
    addCandidate("C:\\One\\", 1);
    chooser.fill(dialog, candidates, scratch, sizeof scratch);
    struct Case {
        const char *name;
        std::vector<int> codes;  // after the selection of `entry`
        int entry;
        bool asked;
    } cases[] = {
        {"clicked or Enter in the list", {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 1, true},
        {"the list closed on it, told in another order", {CBN_DROPDOWN, CBN_CLOSEUP, CBN_SELENDOK, CBN_SELCHANGE},
         1, true},
        {"an arrow key in the closed list", {CBN_SELCHANGE}, 1, false},
        {"an arrow key, confirmed by the closed list", {CBN_SELENDOK, CBN_SELCHANGE}, 1, false},
        {"an arrow key in the open list", {CBN_DROPDOWN, CBN_SELCHANGE}, 1, false},
        {"the open list cancelled on it", {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}, 1, false},
        {"a candidate chosen in the list", {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}, 0, false},
        {"an arrow after a cancelled list", {CBN_SELENDOK}, 1, false},
    };
    for (const Case &c : cases) {
        SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_SETCURSEL, c.entry, 0);
        for (int code : c.codes)
            chooser.notify(dialog, code);
        EXPECT_EQ(c.asked, browseAsked()) << c.name;
    }
}

// One unit a character: the room is the count of characters shown.
static int characterCount(const wchar_t *, int length, const void *) { return length; }

TEST(ShortenedEntry, FoldersInTheMiddleGiveWayToTheEllipsis)
{
    struct Case {
        const wchar_t *entry;
        int room;
        const wchar_t *shown;
    } cases[] = {
        {L"C:\\Short\\Tarnwick\\", 40, L"C:\\Short\\Tarnwick\\"},
        {L"C:\\Short\\Tarnwick\\", 18, L"C:\\Short\\Tarnwick\\"},
        // The end first, folder by folder, then the start.
        {L"Paint.NET: C:\\Program Files\\Paint.NET\\Effects\\Tarnwick\\", 40,
         L"Paint.NET: C:\\\u2026\\Effects\\Tarnwick\\"},
        {L"Paint.NET: C:\\Program Files\\Paint.NET\\Effects\\Tarnwick\\", 50,
         L"Paint.NET: C:\\\u2026\\Paint.NET\\Effects\\Tarnwick\\"},
        {L"Paint.NET: C:\\Program Files\\Paint.NET\\Effects\\Tarnwick\\", 25,
         L"Paint.NET: C:\\\u2026\\Tarnwick\\"},
        {L"C:\\A\\B\\Very Long Folder Name\\D\\Tarnwick\\", 24, L"C:\\A\\B\\\u2026\\D\\Tarnwick\\"},
        // A network path keeps its host.
        {L"\\\\host\\share\\Plug-Ins\\Filters\\Tarnwick\\", 28, L"\\\\host\\\u2026\\Filters\\Tarnwick\\"},
        // No folder to drop: characters go from the middle, the end stays.
        {L"C:\\Averyveryverylongfoldername\\", 20, L"C:\\\u2026ylongfoldername\\"},
        {L"Photoshop 2025: C:\\Plug-ins\\Tarnwick\\", 30, L"Photoshop 2025: C:\\\u2026\\Tarnwick\\"},
        // Cut between whole characters: the pair of an emoji and a letter
        // with its accent stay whole.
        {L"C:\\ab\U0001F600cde\u0301fghijk\\", 16, L"C:\\\u2026cde\u0301fghijk\\"},
        {L"C:\\ab\U0001F600cde\u0301fghijk\\", 12, L"C:\\\u2026fghijk\\"},
        {L"Zab\U0001F600cdefghijk", 13, L"Zab\u2026cdefghijk"},
        {L"Zab\U0001F600cdefghijk", 12, L"Zab\u2026defghijk"},
        // Where the start leaves no room for the end, the start goes.
        {L"Photoshop 2025: C:\\Averyverylongname\\", 12, L"\u2026rylongname\\"},
    };
    for (const Case &c : cases) {
        wchar_t shown[200];
        ASSERT_TRUE(shortenEntry(shown, 200, c.entry, c.room, characterCount, nullptr));
        EXPECT_STREQ(c.shown, shown) << c.room;
        EXPECT_LE((int)wcslen(shown), c.room);
    }
    wchar_t small[8];
    EXPECT_FALSE(shortenEntry(small, 8, L"C:\\Short\\Tarnwick\\", 40, characterCount, nullptr));
}

TEST(BrowsedFolder, EndsWithOneBackslash)
{
    struct Case { const char *path; bool listed; const char *text; } cases[] = {
        {"C:\\Users\\me\\Plug-Ins", true, "C:\\Users\\me\\Plug-Ins\\"},
        {"C:\\", true, "C:\\"},
        {"", false, ""},
    };
    for (const Case &c : cases) {
        char field[400];
        textCopy(field, c.path);
        EXPECT_EQ(c.listed, finishBrowsedFolder(field, sizeof field)) << c.path;
        if (c.listed)
            EXPECT_STREQ(c.text, field);
    }
    // Seven characters and the NUL fill the array, so a closing backslash would need a ninth byte
    // and the call has to refuse.
    char full[8] = "C:\\abcd";
    EXPECT_FALSE(finishBrowsedFolder(full, sizeof full));
}

// A name the code page lacks comes back from the ANSI conversion as '?' or
// as a look-alike: neither names the picked folder.
TEST(BrowsedFolder, CarriedOnlyWhenTheTextNamesThePickedFolder)
{
    // Each row pairs the narrow text with the wide path of the picked folder and the code page
    // that reads the narrow one. The byte E9 is é in 1252 but an incomplete sequence in UTF-8, so
    // the same pair is carried in the first row and refused in the sixth. An empty path is refused
    // although both sides agree.
    struct Case { const char *path; const WCHAR *wide; UINT codePage; bool carried; } cases[] = {
        {"C:\\Hosts\\Caf\xE9", L"C:\\Hosts\\Caf\u00E9", 1252, true},
        {"C:\\Hosts\\Caf\xC3\xA9", L"C:\\Hosts\\Caf\u00E9", CP_UTF8, true},
        {"C:\\Hosts\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         L"C:\\Hosts\\\u041F\u0440\u0438\u0432\u0435\u0442", CP_UTF8, true},
        {"C:\\Hosts\\??????", L"C:\\Hosts\\\u041F\u0440\u0438\u0432\u0435\u0442", 1252, false},
        {"C:\\Hosts\\Oa", L"C:\\Hosts\\\u03A9\u03B1", 1252, false},  // Ωα by best fit
        {"C:\\Hosts\\Caf\xE9", L"C:\\Hosts\\Caf\u00E9", CP_UTF8, false},  // not UTF-8
        {"", L"", 1252, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.carried, carriesBrowsedPath(c.path, c.wide, c.codePage)) << c.path;
}

TEST(BrowsedFolder, FailureTexts)
{
    wchar_t text[800];
    // A null path selects the message about characters that cannot be passed on; with a path, the
    // message names the folder on a line of its own.
    EXPECT_TRUE(browseFailureText(text, 800, nullptr));
    EXPECT_NE(nullptr, wcsstr(text, L"characters that this version of Windows cannot pass to the installer"));
    EXPECT_NE(nullptr, wcsstr(text, L"choose or create a folder"));
    EXPECT_TRUE(browseFailureText(text, 800, "C:\\Gone\\"));
    EXPECT_NE(nullptr, wcsstr(text, L"could not open the folder\r\nC:\\Gone\\\r\n"));
}

} // namespace
