/*
 * Runs the installer's dialog procedure inside the test program, on a real dialog and real
 * folders, and judges it by installFinished, the files on disk and the boxes it shows. The fixture
 * makes the skin and a modeless dialog; a test then puts a folder into the chooser and calls
 * pressOk, which has installed or failed by the time it returns. A box shown during that call
 * blocks it, so a WindowWatcher that answers the box has to be set up first. The
 * InstallFailureText tests need no dialog: they fill in failure records by hand and look for
 * phrases in the resulting text.
 */
#include "app/install_failure.h"
#include "base/text_field.h"
#include "app/installer_dialog.h"
#include "app/installer_screen.h"
#include "app/installer_state.h"
#include "payload/payload_extraction.h"
#include "resources/resource_ids.h"
#include "skin/skin_window.h"
#include "support/test_support.h"
#include "window_watcher.h"
#include <gtest/gtest.h>

namespace {

// Gives each test a new dialog and a temporary folder of its own. appInstance, installFinished and
// installFolder are not members but globals shared with the installer's code, so a test sees there
// what the dialog procedure left.
struct Dialog : ::testing::Test {
    HWND dialog = nullptr;
    TempFolder base;

    void SetUp() override
    {
        appInstance = GetModuleHandleA(nullptr);
        // The skin has to outlive the dialog: it is made before it here, and TearDown releases it
        // after the dialog is destroyed.
        createInstallerSkin(appInstance);
        // Modeless, so the call returns at once and the test can go on to send messages itself.
        // The template comes from the test program's own resources.
        dialog = CreateDialogParamA(appInstance, "main", nullptr, installerDialogProc, 0);
        ASSERT_NE(nullptr, dialog);
    }
    void TearDown() override
    {
        DestroyWindow(dialog);
        releaseInstallerSkin();
    }
    // Clicks at a point in client coordinates. The messages are sent straight to the dialog in the
    // order a mouse gives them, with the button flag set just for the press.
    void clickAt(int x, int y)
    {
        for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
            SendMessageA(dialog, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
        runWaitingMessages();  // the controls post their notifications
    }

    // Puts the folder in front of the entries already there, so the browse entry stays last.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so choosing this way does not set off what a user's
    // choice would.
    void chooseFolder(const std::string &folder)
    {
        SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_INSERTSTRING, 0, (LPARAM)folder.c_str());
        SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_SETCURSEL, 0, 0);
    }
    // IDOK as the dialog manager delivers it; returns whether it closed.
    INT_PTR pressOk() { return installerDialogProc(dialog, WM_COMMAND, IDOK, 0); }
    // Reads the expected bytes from the test program's resources, the same module that appInstance
    // names for the installer, so an installed file can be compared whole.
    std::string payload(const char *name)
    {
        return resourceBytes(appInstance, name, MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE));
    }
};

TEST_F(Dialog, StartsChoosingWithTitleAndBrowseEntry)
{
    char title[64];
    GetWindowTextA(dialog, title, sizeof title);
    EXPECT_STREQ("Tarnwick Plugins : Installation", title);
    EXPECT_EQ(0, installFinished);
    // The browse entry is looked up from the end of the list because the number of folders before
    // it depends on the machine.
    int count = (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCOUNT, 0, 0);
    char last[64];
    SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETLBTEXT, count - 1, (LPARAM)last);
    EXPECT_STREQ("******** BROWSE ********", last);
    EXPECT_EQ(0, (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCURSEL, 0, 0));
}

TEST_F(Dialog, InstallCreatesTheLastLevelWritesThePayloadAndFinishes)
{
    std::string target = base.sub("Plug-Ins\\Tarnwick\\");
    // Only Plug-Ins is made beforehand; the Tarnwick level is left for the installer to create. A
    // second missing level would be refused, as the case ParentMissingTwoLevelsUp shows.
    ASSERT_TRUE(makeFolders(base.sub("Plug-Ins")));
    chooseFolder(target);

    EXPECT_EQ(0, pressOk());
    EXPECT_EQ(1, installFinished);
    EXPECT_STREQ(target.c_str(), installFolder);
    std::string content;
    EXPECT_TRUE(readWholeFile(target + "GlimmerockDemo.8bf", content));
    EXPECT_EQ(payload("GLIMMEROCK__DEMO.8BF"), content);
    EXPECT_TRUE(readWholeFile(target + "Textures03.8tx", content));
    EXPECT_EQ(payload("TEXTURES03.8TX"), content);

    RECT box;
    GetWindowRect(GetDlgItem(dialog, IDC_FOLDER_CHOOSER), &box);
    // A RECT passed as two points turns both corners from screen to client coordinates. The top of
    // 1000 checked below is how the finished screen keeps the chooser out of view without
    // destroying it.
    MapWindowPoints(nullptr, dialog, (POINT *)&box, 2);
    EXPECT_EQ(16, box.left);
    EXPECT_EQ(1000, box.top);
    EXPECT_EQ(50, box.right - box.left);

    LOGFONTA font{};
    ASSERT_TRUE(GetObjectA(normalFont, sizeof font, &font));
    EXPECT_EQ(16, font.lfHeight);  // the finished lines are drawn larger

    // Finished: IDOK closes, and nothing is written again.
    DeleteFileA((target + "Textures03.8tx").c_str());
    EXPECT_EQ(1, pressOk());
    EXPECT_FALSE(fileExists(target + "Textures03.8tx"));
}

// The browse entry's text names no folder: Install opens the browser, as
// choosing the entry does, and installs nothing; the folder picked (the
// desktop) is listed and selected for the next Install.
TEST_F(Dialog, BrowseEntryOpensTheBrowserAndInstallsNothing)
{
    // The picked folder takes the browse entry's place and pushes it down by one. With 3 entries
    // the browse entry is at 2; after the pick there are 4, the folder is at 2 and the browse
    // entry at 3. That is why index count - 1 is expected to be selected, and index count is
    // chosen for the cancelled round.
    int count = (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCOUNT, 0, 0);
    SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_SETCURSEL, count - 1, 0);
    {
        // The block ends this watcher before the second one starts, so each counts and answers its
        // own browser.
        WindowWatcher watcher(dialog, IDOK);
        EXPECT_EQ(0, pressOk());
        // Posted messages are handled before counting, so a browser opened by one of them is
        // counted too.
        runWaitingMessages();
        EXPECT_EQ(1, watcher.seen());
    }
    EXPECT_EQ(0, installFinished);
    EXPECT_EQ(count + 1, (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCOUNT, 0, 0));
    int selected = (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCURSEL, 0, 0);
    EXPECT_EQ(count - 1, selected);
    char picked[400] = "";
    SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETLBTEXT, selected, (LPARAM)picked);
    EXPECT_TRUE(folderExists(picked)) << picked;
    EXPECT_FALSE(fileExists(std::string(picked) + "GlimmerockDemo.8bf")) << picked;

    // Cancelled: the first entry, and still nothing installed.
    SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_SETCURSEL, count, 0);
    WindowWatcher watcher(dialog, IDCANCEL);
    EXPECT_EQ(0, pressOk());
    runWaitingMessages();
    EXPECT_EQ(1, watcher.seen());
    EXPECT_EQ(0, installFinished);
    EXPECT_EQ(0, (int)SendDlgItemMessageA(dialog, IDC_FOLDER_CHOOSER, CB_GETCURSEL, 0, 0));
}

// The system's text for an error code, as the failure box gives it.
std::string reasonText(DWORD error)
{
    char text[300] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  text, sizeof text, nullptr);
    // The system's texts end in a line break, which the failure box need not keep. Trimmed, the
    // text can be found in the middle of a message: "Access is denied." is 17 characters without
    // its \r\n. Language 0 above lets the system choose the language, so the tests do not depend
    // on English reasons.
    while (length && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        text[--length] = 0;
    return text;
}

// What a chosen folder looks like on disk, and what installing into it does.
// Every file a case makes holds its own name, so a changed one shows.
struct FolderCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char *name;
    // Entries not given are null, here and in the other arrays, and the test skips them.
    const char *folders[2];  // made under the test's folder, every level
    const char *files[5];    // made there, each holding its own name
    // An empty text stands for the test's folder itself, to which padTo then adds a level.
    const char *chosen;     // the folder to choose, under the test's folder
    // The length counts the closing backslash.
    size_t padTo;           // when nonzero: a last level added to make it this long
    DWORD reason;           // the error the box gives; 0: installs, no box
    int moreOks;            // IDOKs posted while the box is up
    const char *kept[5];    // files that must still hold their own name
    const char *gone[2];    // paths that must not exist afterwards
    // Looked for in addition to "choose another folder", which every reported case must contain.
    const char *advice;     // what the box advises; null: "choose another folder"
};

// The lengths sit around the limit of MAX_PATH, 260 characters with the closing null. A folder of
// 241 plus the 18 of GlimmerockDemo.8bf makes 259, which just fits; a folder of 259 leaves no room
// for any name. In the dots case Plug-Ins exists but must not be taken for "Plug-Ins..", so no
// Tarnwick may appear in it. In the last case just ~tw1A2B.tw~ goes: another ending, a fifth
// digit, small letters or words in front each mark a file that has to stay.
const FolderCase folderCases[] = {
    {"FileInTheMakerFoldersPlace", {"Plug-Ins"}, {"Plug-Ins\\Tarnwick"}, "Plug-Ins\\Tarnwick\\", 0,
     ERROR_ALREADY_EXISTS, 0, {"Plug-Ins\\Tarnwick"}, {}},
    {"ParentMissingTwoLevelsUp", {}, {}, "Editor\\Plug-Ins\\Tarnwick\\", 0, ERROR_PATH_NOT_FOUND, 0, {}, {"Editor"}},
    {"TrailingDotsInAFolderName", {"Plug-Ins"}, {}, "Plug-Ins..\\Tarnwick\\", 0, ERROR_PATH_NOT_FOUND, 0, {},
     {"Plug-Ins\\Tarnwick"}},
    {"TwoMoreOksWhileTheBoxIsUpGiveOneBox", {"Plug-Ins"}, {"Plug-Ins\\Tarnwick"}, "Plug-Ins\\Tarnwick\\", 0,
     ERROR_ALREADY_EXISTS, 2, {"Plug-Ins\\Tarnwick"}, {}},
    {"FolderOf240CharactersInstallsCompletely", {}, {}, "", 240, 0, 0, {}, {}},
    {"FolderOf262CharactersIsTooLong", {}, {}, "", 262, ERROR_FILENAME_EXCED_RANGE, 0, {}, {}},
    // The folder is made, but no file name fits behind it: it goes again.
    {"FolderOf259CharactersLeavesNoFolderBehind", {}, {}, "", 259, ERROR_FILENAME_EXCED_RANGE, 0, {}, {},
     "path is too long"},
    {"FolderOf241CharactersInstallsCompletely", {}, {}, "", 241, 0, 0, {}, {}},
    {"LeftoverTemporaryFileGoesUsersOwnFilesStay",
     {"Tarnwick"},
     {"Tarnwick\\~tw1A2B.tw~", "Tarnwick\\~tw1A2B.tmp", "Tarnwick\\~tw1A2B3.tw~", "Tarnwick\\~twbeef.tw~",
      "Tarnwick\\Copy of ~tw1A2B.tw~"},
     "Tarnwick\\",
     0,
     0,
     0,
     {"Tarnwick\\~tw1A2B.tmp", "Tarnwick\\~tw1A2B3.tw~", "Tarnwick\\~twbeef.tw~", "Tarnwick\\Copy of ~tw1A2B.tw~"},
     {"Tarnwick\\~tw1A2B.tw~"}},
};

// GoogleTest finds this by its name and parameter type, and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const FolderCase &c, std::ostream *out) { *out << c.name; }

// Joins the fixture with the table, so each case runs as a test of its own with a new dialog and
// an empty folder.
struct ChosenFolder : Dialog, ::testing::WithParamInterface<FolderCase> {};

TEST_P(ChosenFolder, IsInstalledIntoOrReported)
{
    const FolderCase &c = GetParam();
    for (const char *folder : c.folders)
        if (folder)
            ASSERT_TRUE(makeFolders(base.sub(folder)));
    for (const char *file : c.files)
        if (file)
            ASSERT_TRUE(writeWholeFile(base.sub(file), file));
    std::string chosen = base.sub(c.chosen);
    // Fills up with one level of p's and a backslash. With 40 characters so far and padTo 241, 241
    // - 1 - 40 gives 200 p's, and the backslash makes 241. The size is unsigned, so the test's
    // folder must be shorter than padTo.
    if (c.padTo)
        chosen += std::string(c.padTo - 1 - chosen.size(), 'p') + "\\";
    chooseFolder(chosen);
    // Noted before the install, because a failed attempt may make the folder and has to take it
    // away again.
    bool existedBefore = folderExists(chosen);

    int boxes;
    std::string text;
    {
        // Stands by in the cases that expect no box too, so an unexpected one is answered, counted
        // and reported with its text instead of blocking the test.
        WindowWatcher watcher(dialog, IDOK, c.moreOks);
        // 0 whether the install worked or failed: in neither case may this IDOK close the dialog.
        EXPECT_EQ(0, pressOk());
        boxes = watcher.seen();
        text = watcher.text();
        if (boxes)
            EXPECT_EQ("Tarnwick Plugins : Installation", watcher.title());
    }
    if (c.reason) {
        EXPECT_EQ(1, boxes);
        EXPECT_EQ(0, installFinished);
        for (const std::string &part : {chosen, reasonText(c.reason), std::string("choose another folder"),
                                        std::string(c.advice ? c.advice : "choose another folder")})
            EXPECT_NE(std::string::npos, text.find(part)) << part << " in " << text;
        // A folder the attempt made is not left behind empty.
        EXPECT_EQ(existedBefore, folderExists(chosen));
    } else {
        EXPECT_EQ(0, boxes) << text;
        EXPECT_EQ(1, installFinished);
        // The resource names are not simply the file names in capitals (note the double
        // underscore), so each pair spells out which resource belongs in which file.
        for (auto &item : {std::make_pair("GLIMMEROCK__DEMO.8BF", "GlimmerockDemo.8bf"),
                           std::make_pair("TEXTURES03.8TX", "Textures03.8tx")}) {
            std::string content;
            EXPECT_TRUE(readWholeFile(chosen + item.second, content)) << chosen + item.second;
            EXPECT_EQ(payload(item.first), content) << item.second;
        }
    }
    // A kept file must still hold its own relative path, so one that was deleted and made anew, or
    // overwritten, fails as well as one that is missing.
    for (const char *file : c.kept) {
        std::string content;
        if (file)
            EXPECT_TRUE(readWholeFile(base.sub(file), content) && content == file) << file;
    }
    // Asks for the attributes because a path here may be a file or a folder: Editor would be a
    // folder, the leftover temporary file is a file.
    for (const char *path : c.gone)
        if (path)
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(base.sub(path).c_str())) << path;
}

// The generator puts the case's name into the test's name in place of a number, so a single case
// can be run by filtering for it.
INSTANTIATE_TEST_SUITE_P(Cases, ChosenFolder, ::testing::ValuesIn(folderCases),
                         [](const ::testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

TEST_F(Dialog, HeldFileIsReportedAndTheInstallCanBeRetried)
{
    std::string target = base.path();
    std::string held = target + "GlimmerockDemo.8bf";
    ASSERT_TRUE(writeWholeFile(held, "loaded by an editor"));
    // Share mode 0 refuses every other opening of the file while the handle is open, as an editor
    // that has the plug-in loaded would keep it from being replaced.
    HANDLE handle = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, handle);
    chooseFolder(target);
    {
        WindowWatcher watcher(dialog, IDOK);
        EXPECT_EQ(0, pressOk());
        ASSERT_EQ(1, watcher.seen());
        EXPECT_EQ("Tarnwick Plugins : Installation", watcher.title());
        EXPECT_NE(std::string::npos, watcher.text().find("GlimmerockDemo.8bf")) << watcher.text();
        EXPECT_NE(std::string::npos, watcher.text().find(target)) << watcher.text();
        EXPECT_NE(std::string::npos, watcher.text().find("close any image editor")) << watcher.text();
    }
    EXPECT_EQ(0, installFinished);
    // Closed before the file is read: share mode 0 would turn away the test's own reading too.
    CloseHandle(handle);
    std::string content;
    EXPECT_TRUE(readWholeFile(held, content));
    EXPECT_EQ("loaded by an editor", content);

    // The same dialog and chosen folder are used again, so a failure must leave both ready for
    // another attempt. No watcher stands by here: a failure box would stay open and hold up the
    // test.
    EXPECT_EQ(0, pressOk());  // the editor was closed: try again
    EXPECT_EQ(1, installFinished);
    EXPECT_TRUE(readWholeFile(held, content));
    EXPECT_EQ(payload("GLIMMEROCK__DEMO.8BF"), content);
}

// Fills the disk that holds the folder: a file grows until a write fails.
bool fillDisk(const std::string &filler)
{
    // The filler stays on the disk for the caller to delete. Writing goes on until the volume is
    // full, so the folder must lie on a disk small enough to fill.
    HANDLE file = CreateFileA(filler.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::string block(65536, 'f');
    // Starts at 1 so that the loop is entered; a write that succeeds with 0 bytes also ends it.
    DWORD written = 1, total = 0;
    while (written && WriteFile(file, block.data(), (DWORD)block.size(), &written, nullptr))
        total += written;
    // A refused block of 64 KB can leave smaller gaps free. The sizes go 4096, 2048 and so on down
    // to 1, each repeated until it no longer fits, so that even a small file finds no room.
    for (DWORD size = 4096; size; size /= 2)  // the last pages too
        while (WriteFile(file, block.data(), size, &written, nullptr) && written == size)
            total += written;
    CloseHandle(file);
    // False when not a single byte could be written, so a disk that refuses writing from the start
    // is not taken for one that was filled.
    return total > 0;
}

// A full disk: the old files stay whole, the failure is reported, and once
// space is freed the retry installs. The disk is an 8 MB tmpfs that CTest
// mounts inside the build tree.
TEST_F(Dialog, FullDiskKeepsOldFilesAndInstallsOnceSpaceIsFreed)
{
    std::string disk = windowsPathOf(SMALL_DISK_PATH) + "\\";
    // The marker file shows that the small disk is really there. Without this check the path could
    // be a plain folder in the build tree, and fillDisk would fill the disk the build lives on.
    if (!fileExists(disk + "small-disk-mounted")) {
        std::string reason;
        // The result is not checked: with no such file the reason stays empty and the general text
        // is shown.
        readWholeFile(windowsPathOf(SMALL_DISK_PATH ".refused"), reason);
        GTEST_SKIP() << "no small disk to fill: "
                     << (reason.empty() ? "it is mounted by CTest (small_disk_mount)" : reason);
    }
    std::string target = disk + uniqueName("full") + "\\Tarnwick\\";
    ASSERT_TRUE(makeFolders(target));
    const char *const files[] = {"GlimmerockDemo.8bf", "Textures03.8tx"};
    // The old files are written before the filler, while there is still room. Their text differs
    // from the payload, so a file cut short or half replaced shows.
    for (const char *file : files)
        ASSERT_TRUE(writeWholeFile(target + file, std::string("old ") + file));
    ASSERT_TRUE(fillDisk(target + "filler"));
    chooseFolder(target);

    std::string text;
    {
        WindowWatcher watcher(dialog, IDOK);
        EXPECT_EQ(0, pressOk());
        EXPECT_EQ(1, watcher.seen());
        text = watcher.text();
    }
    EXPECT_NE(std::string::npos, text.find(reasonText(ERROR_DISK_FULL))) << text;
    EXPECT_EQ(0, installFinished);
    for (const char *file : files) {
        std::string content;
        EXPECT_TRUE(readWholeFile(target + file, content));
        EXPECT_EQ(std::string("old ") + file, content);
    }

    // Frees the room that the retry needs; the dialog and its chosen folder stay as they were.
    ASSERT_TRUE(DeleteFileA((target + "filler").c_str()));
    EXPECT_EQ(0, pressOk());
    EXPECT_EQ(1, installFinished);
    std::string content;
    EXPECT_TRUE(readWholeFile(target + "GlimmerockDemo.8bf", content));
    EXPECT_EQ(payload("GLIMMEROCK__DEMO.8BF"), content);
    EXPECT_TRUE(readWholeFile(target + "Textures03.8tx", content));
    EXPECT_EQ(payload("TEXTURES03.8TX"), content);
    // Cuts out the first level below the disk's root. With the disk "Z:\d\" (5 characters) and the
    // target "Z:\d\full1\Tarnwick\", the next backslash is at 10, 10 - 5 gives "full1", and
    // Z:\d\full1 is deleted with all it holds. The marker file beside it stays for later runs.
    deleteTree(disk + target.substr(disk.size(), target.find('\\', disk.size()) - disk.size()));
}

// With the only component deselected the install button is gone, and an
// IDOK from anywhere does nothing.
TEST_F(Dialog, NothingSelectedRefusesTheInstall)
{
    chooseFolder(base.path());
    EXPECT_TRUE(installGateOpen());
    // The component's check box is at this point; the same click further down selects it again.
    clickAt(315, 105);
    EXPECT_FALSE(installGateOpen());
    // pressOk calls the dialog procedure directly and needs no button, so the refusal has to come
    // from the procedure itself.
    EXPECT_EQ(0, pressOk());
    EXPECT_EQ(0, installFinished);
    EXPECT_FALSE(fileExists(base.sub("Textures03.8tx")));
    clickAt(315, 105);
    EXPECT_TRUE(installGateOpen());
    EXPECT_EQ(0, pressOk());
    EXPECT_EQ(1, installFinished);
}

TEST_F(Dialog, EscapeClosesInBothStates)
{
    EXPECT_EQ(1, installerDialogProc(dialog, WM_COMMAND, IDCANCEL, 0));
    // Set by hand, which puts the procedure into its finished state without an install.
    installFinished = 1;
    EXPECT_EQ(1, installerDialogProc(dialog, WM_COMMAND, IDCANCEL, 0));
    // The counterpart: a click reported by the focus sink is a WM_COMMAND as well, but must not
    // close the dialog.
    EXPECT_EQ(0, installerDialogProc(dialog, WM_COMMAND, MAKEWPARAM(IDC_FOCUS_SINK, BN_CLICKED), 0));
}

TEST(InstallFailureText, NamesItemFolderReasonAndRemedy)
{
    PayloadFailure failure{};
    textCopy(failure.items[0].itemName, "GlimmerockDemo.8bf");
    failure.items[0].error = ERROR_SHARING_VIOLATION;
    // One item is described but three failed, so the text has to count the rest: 3 - 1 gives "(2
    // more items".
    failure.failedItems = 3;
    wchar_t text[1600];
    EXPECT_TRUE(installFailureText(text, 1600, failure, "C:\\Plug-Ins\\Tarnwick\\"));
    std::string message = utf8Of(text);
    for (const char *part : {"GlimmerockDemo.8bf", "C:\\Plug-Ins\\Tarnwick\\", "(2 more items",
                             "close any image editor", "choose another folder"})
        EXPECT_NE(std::string::npos, message.find(part)) << part << " in " << message;
    EXPECT_NE(std::string::npos, message.find("\r\n\r\n"));

    // The same item, now a registry one: the folder must disappear from the text, and with a
    // single failure so must the count of further items.
    failure.items[0].inRegistry = 1;
    failure.failedItems = 1;
    installFailureText(text, 1600, failure, "C:\\x\\");
    message = utf8Of(text);
    EXPECT_NE(std::string::npos, message.find("into the registry"));
    EXPECT_EQ(std::string::npos, message.find("C:\\x\\"));
    EXPECT_EQ(std::string::npos, message.find("more item"));

    wchar_t small[40];
    // A text too long for the buffer is cut but still ended: 40 characters of room hold 39 and the
    // null, and the result is false.
    EXPECT_FALSE(installFailureText(small, 40, failure, "C:\\x\\"));
    EXPECT_EQ(39u, wcslen(small));
}

// Each item with the reason Windows gave for it, and advice for each cause.
TEST(InstallFailureText, SeveralCausesAreEachNamed)
{
    PayloadFailure failure{};
    // Two items share ERROR_ACCESS_DENIED and differ in inUse, so the text must contain both the
    // advice to close the editor and the advice to run as administrator.
    const struct { const char *name; DWORD error; int inUse; } items[] = {
        {"GlimmerockDemo.8bf", ERROR_ACCESS_DENIED, 1},
        {"Textures03.8tx", ERROR_DISK_FULL, 0},
        {"Textures04.8tx", ERROR_DISK_FULL, 0},
        {"Textures05.8tx", ERROR_ACCESS_DENIED, 0},
    };
    for (int i = 0; i < 4; i++) {
        textCopy(failure.items[i].itemName, items[i].name);
        failure.items[i].error = items[i].error;
        failure.items[i].oldFileInUse = items[i].inUse;
    }
    // One more than the four described, which also checks the singular "1 more item".
    failure.failedItems = 5;
    wchar_t text[1600];
    EXPECT_TRUE(installFailureText(text, 1600, failure, "C:\\Plug-Ins\\Tarnwick\\"));
    std::string message = utf8Of(text);
    for (const std::string &part :
         {std::string("could not install 5 items into the folder\r\nC:\\Plug-Ins\\Tarnwick\\"),
          "GlimmerockDemo.8bf: " + reasonText(ERROR_ACCESS_DENIED), "Textures03.8tx: " + reasonText(ERROR_DISK_FULL),
          "Textures04.8tx: " + reasonText(ERROR_DISK_FULL), "Textures05.8tx: " + reasonText(ERROR_ACCESS_DENIED),
          std::string("(1 more item could not be installed either.)"), std::string("close any image editor"),
          std::string("free some space"), std::string("run the installer as administrator")})
        EXPECT_NE(std::string::npos, message.find(part)) << part << " in " << message;
    // Two items failed on the full disk, yet the advice may stand there once: the first and the
    // last place it is found must be the same.
    EXPECT_EQ(message.find("free some space"), message.rfind("free some space")) << message;
}

// The error code alone does not settle the advice. ERROR_ACCESS_DENIED asks to close the editor
// when the old file is in use and to run as administrator when it is not; ERROR_SHARING_VIOLATION
// asks for a restart of Windows when the item is in the registry. Damage comes before the
// registry, as the case with both set shows.
TEST(InstallFailureText, AdviceFitsTheCause)
{
    // A preset block goes to the registry, where no other folder helps; nor
    // does one help a damaged installer.
    const struct { DWORD error; int inUse, inRegistry, damaged; const char *advice; } cases[] = {
        {ERROR_SHARING_VIOLATION, 0, 0, 0, "close any image editor"},
        {ERROR_LOCK_VIOLATION, 0, 0, 0, "close any image editor"},
        {ERROR_ACCESS_DENIED, 1, 0, 0, "close any image editor"},
        {ERROR_ACCESS_DENIED, 0, 0, 0, "run the installer as administrator"},
        {ERROR_FILENAME_EXCED_RANGE, 0, 0, 0, "shorter path"},
        {ERROR_DISK_FULL, 0, 0, 0, "free some space"},
        {ERROR_HANDLE_DISK_FULL, 0, 0, 0, "free some space"},
        {ERROR_PATH_NOT_FOUND, 0, 0, 0, "choose another folder"},
        {ERROR_NOT_ENOUGH_MEMORY, 0, 0, 0, "choose another folder"},
        {ERROR_CRC, 0, 0, 1, "This installer is damaged: please download it again"},
        {ERROR_INVALID_DATA, 0, 0, 1, "This installer is damaged: please download it again"},
        {ERROR_INVALID_DATA, 0, 1, 1, "This installer is damaged: please download it again"},
        {ERROR_ACCESS_DENIED, 0, 1, 0, "run the installer as administrator"},
        {ERROR_NO_SYSTEM_RESOURCES, 0, 1, 0, "restart Windows"},
        {ERROR_SHARING_VIOLATION, 0, 1, 0, "restart Windows"},
    };
    for (auto &c : cases) {
        FailedItem item{};
        item.error = c.error;
        item.oldFileInUse = c.inUse;
        item.inRegistry = c.inRegistry;
        item.damaged = c.damaged;
        std::string advice = utf8Of(failureAdvice(item));
        EXPECT_NE(std::string::npos, advice.find(c.advice)) << c.error << " " << c.inUse << " " << advice;
        if (c.inRegistry || c.damaged)
            EXPECT_EQ(std::string::npos, advice.find("folder")) << c.error << " " << advice;
    }
}

// Files and preset blocks that failed together: the headline names both
// places, and each item keeps the advice for its own place.
TEST(InstallFailureText, FilesAndRegistryItemsAreTold)
{
    // In the second case both items have the same error but need different advice, since another
    // folder helps just the file. The preset's phrase begins with "Please run", which the file's
    // own sentence, where "run" follows "or", cannot match.
    const struct { DWORD fileError, presetError; const char *fileAdvice, *presetAdvice; } cases[] = {
        {ERROR_DISK_FULL, ERROR_INVALID_DATA, "free some space", "This installer is damaged"},
        {ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, "choose another folder, or run the installer as administrator",
         "Please run the installer as administrator"},
    };
    for (auto &c : cases) {
        // Made anew for each case, so the damaged mark of the first does not carry over to the
        // second.
        PayloadFailure failure{};
        textCopy(failure.items[0].itemName, "GlimmerockPro.8bf");
        failure.items[0].error = c.fileError;
        textCopy(failure.items[1].itemName, "PresetsSketchesbin");
        failure.items[1].error = c.presetError;
        failure.items[1].inRegistry = 1;
        // Only ERROR_INVALID_DATA marks the preset as damaged: set in the first case, clear in the
        // second.
        failure.items[1].damaged = c.presetError == ERROR_INVALID_DATA;
        failure.failedItems = 2;
        wchar_t text[1600];
        EXPECT_TRUE(installFailureText(text, 1600, failure, "C:\\Plug-Ins\\Tarnwick\\"));
        std::string message = utf8Of(text);
        for (const std::string &part :
             {std::string("could not install 2 items into the folder\r\nC:\\Plug-Ins\\Tarnwick\\\r\nand into the "
                          "registry.\r\n"),
              "GlimmerockPro.8bf: " + reasonText(c.fileError),
              "PresetsSketchesbin (registry): " + reasonText(c.presetError), std::string(c.fileAdvice),
              std::string(c.presetAdvice)})
            EXPECT_NE(std::string::npos, message.find(part)) << part << " in " << message;
    }
}

} // namespace
