// The installer's window as a customer handles it, with real input
// (SendInput) into the running program: the browse entry reached by Install
// and by an explicit choice only, the check box's caption, moving the
// window, its system menu, the status line when the pointer leaves, and the
// system's current controls.
#include "base/maker_identity.h"
#include "resources/resource_ids.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/screen_reader.h"
#include <gtest/gtest.h>
#include <psapi.h>
#include <string.h>

namespace {

const char browseEntry[] = "******** BROWSE ********";
const char *const payloadFiles[] = {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"};

struct Window : ::testing::Test {
    InstallerDriver installer;
    ScreenReader reader;

    void startInstaller()
    {
        ASSERT_TRUE(installer.start(setupExePath()));
        ASSERT_TRUE(reader.open(installer.window()));
        SetForegroundWindow(installer.window());
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == installer.window(); }, 5000));
        settle();
    }
    void settle()
    {
        Sleep(100);
        SendMessageA(installer.window(), WM_NULL, 0, 0);
    }
    void key(WORD code, bool up) { sendKey(code, up); }
    void tap(WORD code)
    {
        SetForegroundWindow(installer.window());
        key(code, false);
        key(code, true);
        settle();
    }
    void chord(WORD held, WORD code)
    {
        SetForegroundWindow(installer.window());
        key(held, false);
        key(code, false);
        key(code, true);
        key(held, true);
        settle();
    }
    // The pointer to a point of the screen, as a mouse moves it.
    void pointTo(POINT at)
    {
        ::pointTo(at);
        settle();
    }
    void button(bool up)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = up ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_LEFTDOWN;
        SendInput(1, &input, sizeof input);
        settle();
    }
    void clickAt(POINT at)
    {
        pointTo(at);
        button(false);
        button(true);
    }
    POINT onScreen(int x, int y)
    {
        POINT at = {x, y};
        ClientToScreen(installer.window(), &at);
        return at;
    }
    POINT middleOf(const RECT &r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    RECT windowRect()
    {
        RECT r;
        GetWindowRect(installer.window(), &r);
        return r;
    }
    HWND browser(DWORD milliseconds = 20000) { return waitForOwnedWindow(installer.window(), "#32770", milliseconds); }
    // Answers the browser and waits until it has gone.
    void answer(HWND window, WORD command, const wchar_t *folder = nullptr)
    {
        ASSERT_TRUE(answerFolderBrowser(window, command, folder));
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(window); }, 10000));
        settle();
    }
    // The chooser's dropped list: a window of its own on the installer's thread.
    static BOOL CALLBACK findList(HWND window, LPARAM found)
    {
        char name[32] = "";
        if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) && !lstrcmpiA(name, "ComboLBox")) {
            *(HWND *)found = window;
            return FALSE;
        }
        return TRUE;
    }
    HWND droppedList()
    {
        HWND found = nullptr;
        EnumThreadWindows(GetWindowThreadProcessId(installer.window(), nullptr), findList, (LPARAM)&found);
        return found;
    }
    bool chooserFocused()
    {
        GUITHREADINFO info = {sizeof info};
        GetGUIThreadInfo(GetWindowThreadProcessId(installer.window(), nullptr), &info);
        return info.hwndFocus == installer.chooser();
    }
    // Tab, as a keyboard user goes round, until the chooser has the focus.
    bool tabToChooser()
    {
        for (int i = 0; i < 8 && !chooserFocused(); i++) {
            tap(VK_TAB);
            waitUntil([&] { return chooserFocused(); }, 2000);
        }
        return chooserFocused();
    }
    bool checked(const ReaderItem &item) { return (item.state & STATE_SYSTEM_CHECKED) != 0; }

    // The status line's pixels (20, H - 19) to (W - 145, H), as the screen
    // shows them now.
    std::vector<COLORREF> statusLine()
    {
        RECT client;
        GetClientRect(installer.window(), &client);
        RECT line = {20, client.bottom - 19, client.right - 145, client.bottom};
        HDC window = GetDC(installer.window());
        std::vector<COLORREF> pixels;
        for (int y = line.top; y < line.bottom; y++)
            for (int x = line.left; x < line.right; x++)
                pixels.push_back(GetPixel(window, x, y));
        ReleaseDC(installer.window(), window);
        return pixels;
    }
    static int white(const std::vector<COLORREF> &pixels)
    {
        int count = 0;
        for (COLORREF pixel : pixels)
            count += pixel == RGB(255, 255, 255);
        return count;
    }
};

// The browser is the modern picker, titled as the language words it: a
// folder typed into its path field is listed and selected.
TEST_F(Window, BrowseEntryOpensTheModernPickerWhoseTypedFolderIsListed)
{
    TempFolder typed{"typed"};
    startInstaller();
    installer.chooseBrowseEntry();
    HWND picker = browser();
    ASSERT_NE(nullptr, picker);
    EXPECT_NE(nullptr, pickerPathField(picker)) << "the old browser has no path field";
    EXPECT_EQ(L"Please Select Your Plug-Ins Folder", browserTexts(picker)[0]);
    answer(picker, IDOK, wideOf(typed.path()).c_str());
    ASSERT_TRUE(waitUntil([&] { return installer.chooserEntries().size() == 2; }));
    std::vector<std::string> entries = installer.chooserEntries();
    EXPECT_EQ(0, lstrcmpiA(typed.path().c_str(), entries[0].c_str())) << entries[0];
    EXPECT_EQ('\\', entries[0].back());
    EXPECT_EQ(browseEntry, entries[1]);
    EXPECT_EQ(0, installer.selectedEntry());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The picker opens in the folder of the entry selected before, or in its
// nearest existing parent (the maker's subfolder is not made yet): a name
// typed alone is found there.
TEST_F(Window, PickerOpensInTheSelectedEntrysFolder)
{
    TempFolder host{"host"};
    std::string plugins = host.sub("Plug-Ins");
    ASSERT_TRUE(CreateDirectoryA(plugins.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((plugins + "\\Inner").c_str(), nullptr));
    ScratchRegistry registry;
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, "software\\tarnwick\\" + uniqueKeyName("pick"), "PlugInFolder",
                                   plugins));
    startInstaller();
    ASSERT_EQ(2u, installer.chooserEntries().size());
    installer.chooseBrowseEntry();
    HWND picker = browser();
    ASSERT_NE(nullptr, picker);
    answer(picker, IDOK, L"Inner");
    ASSERT_TRUE(waitUntil([&] { return installer.chooserEntries().size() == 3; }));
    std::vector<std::string> entries = installer.chooserEntries();
    EXPECT_EQ(0, lstrcmpiA((plugins + "\\Inner\\").c_str(), entries[1].c_str())) << entries[1];
    EXPECT_EQ(1, installer.selectedEntry());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A customer without a recognised editor: Install, by mouse or by Enter,
// opens the folder browser; the folder picked is selected, and only the
// next Install installs into it.
TEST_F(Window, InstallWithOnlyTheBrowseEntryOpensTheBrowser)
{
    startInstaller();
    ASSERT_EQ(std::vector<std::string>{browseEntry}, installer.chooserEntries());
    ReaderItem install = reader.item("Install");
    ASSERT_NE(0, install.child);

    clickAt(middleOf(install.location));
    HWND byMouse = browser();
    ASSERT_NE(nullptr, byMouse) << "a click on Install";
    answer(byMouse, IDCANCEL);
    EXPECT_EQ(0, installer.selectedEntry());
    EXPECT_FALSE(installer.chooserOutOfView());

    tap(VK_RETURN);  // the focus starts on Install
    HWND byEnter = browser();
    ASSERT_NE(nullptr, byEnter) << "Enter";
    answer(byEnter, IDOK);  // the desktop
    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(browseEntry, entries[1]);
    EXPECT_EQ(0, installer.selectedEntry()) << "the picked folder is selected";
    EXPECT_TRUE(folderExists(entries[0])) << entries[0];
    for (const char *file : payloadFiles)
        DeleteFileA((entries[0] + file).c_str());
    ASSERT_TRUE(postedMessagesHandled(installer.chooser()));
    EXPECT_FALSE(installer.chooserOutOfView()) << "picking a folder installs nothing";
    EXPECT_FALSE(fileExists(entries[0] + payloadFiles[0]));

    tap(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return installer.chooserOutOfView(); }, 30000)) << "Install again installs";
    for (const char *file : payloadFiles) {
        EXPECT_TRUE(fileExists(entries[0] + file)) << entries[0] << file;
        DeleteFileA((entries[0] + file).c_str());
    }
    EXPECT_EQ(0u, installer.closeAndWait());
}

// An arrow key that moves the selection onto the browse entry opens
// nothing; Enter there, or the dropped list closed on it, does.
TEST_F(Window, ArrowOntoTheBrowseEntryOpensNoBrowser)
{
    TempFolder base{"arrow"};
    ScratchRegistry registry;
    std::string plugins = base.sub("Plug-Ins");
    ASSERT_TRUE(makeFolders(plugins));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, std::string("software\\") + makerName + "\\" +
                                   uniqueKeyName("arrow"), "PluginPath", plugins));
    startInstaller();
    ASSERT_EQ(2u, installer.chooserEntries().size());
    ASSERT_EQ(0, installer.selectedEntry());
    HWND chooser = installer.chooser();
    ASSERT_TRUE(tabToChooser());

    for (WORD arrow : {VK_RIGHT, VK_LEFT, VK_DOWN}) {
        tap(arrow);
        int expected = arrow == VK_LEFT ? 0 : 1;
        EXPECT_TRUE(waitUntil([&] { return installer.selectedEntry() == expected; }, 10000)) << arrow;
        // A browser asked for by the move would be open once what the
        // installer posted to itself has been handled.
        ASSERT_TRUE(postedMessagesHandled(chooser));
        EXPECT_EQ(nullptr, ownedWindow(installer.window(), "#32770")) << "arrow " << arrow;
    }

    tap(VK_RETURN);  // Enter on the browse entry
    HWND byEnter = browser();
    ASSERT_NE(nullptr, byEnter) << "Enter on the browse entry";
    answer(byEnter, IDCANCEL);
    EXPECT_EQ(0, installer.selectedEntry());
    EXPECT_FALSE(installer.chooserOutOfView());

    // Dropped with Alt+Down, moved onto the entry, closed with Return.
    ASSERT_TRUE(tabToChooser());
    chord(VK_MENU, VK_DOWN);
    ASSERT_TRUE(waitUntil([&] { return SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 10000));
    tap(VK_DOWN);
    EXPECT_TRUE(waitUntil([&] { return installer.selectedEntry() == 1; }, 10000));
    ASSERT_TRUE(postedMessagesHandled(chooser));
    EXPECT_EQ(nullptr, ownedWindow(installer.window(), "#32770")) << "moving in the dropped list";
    tap(VK_RETURN);
    HWND fromList = browser();
    ASSERT_NE(nullptr, fromList) << "the dropped list closed on the browse entry";
    EXPECT_EQ(0, SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0)) << "the list has closed first";
    answer(fromList, IDCANCEL);
    ASSERT_EQ(0, installer.selectedEntry());

    // By mouse: the list dropped from its button, then a click on the entry.
    RECT field;
    GetWindowRect(chooser, &field);
    clickAt(POINT{field.right - 6, (field.top + field.bottom) / 2});
    ASSERT_TRUE(waitUntil([&] { return SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 10000));
    HWND list = droppedList();
    ASSERT_NE(nullptr, list);
    RECT rows;
    GetWindowRect(list, &rows);
    int rowHeight = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    ASSERT_GT(rowHeight, 0);
    clickAt(POINT{rows.left + 20, rows.top + rowHeight + rowHeight / 2});  // the second row
    HWND byClick = browser();
    ASSERT_NE(nullptr, byClick) << "a click on the browse entry in the list";
    EXPECT_EQ(0, SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0));
    answer(byClick, IDCANCEL);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A click on the caption presses and releases the box: unchecked, Install
// goes; again, checked, it comes back.
TEST_F(Window, ClickOnTheCaptionTogglesTheCheckBox)
{
    startInstaller();
    ReaderItem box;
    for (const ReaderItem &item : reader.items())
        if (item.role == ROLE_SYSTEM_CHECKBUTTON)
            box = item;
    ASSERT_NE(0, box.child);
    ASSERT_TRUE(checked(box));
    // Well inside the caption, right of the 13-pixel frame and its gap.
    POINT caption = {box.location.right - 20, (box.location.top + box.location.bottom) / 2};
    ASSERT_GT(caption.x, box.location.left + 40);

    clickAt(caption);
    EXPECT_TRUE(waitUntil([&] { return !checked(reader.item(box.name)); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return !reader.item("Install").shown(); }, 10000));
    // Farther from the first than a double-click reaches: two clicks, not
    // one double-click (which the box takes as nothing).
    POINT again = {caption.x - 2 * GetSystemMetrics(SM_CXDOUBLECLK) - 2, caption.y};
    ASSERT_GT(again.x, box.location.left + 20);
    clickAt(again);
    EXPECT_TRUE(waitUntil([&] { return checked(reader.item(box.name)); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return reader.item("Install").shown(); }, 10000));
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Dragged by its background the window moves with the pointer; it stays on
// the work area however far it is dragged; a drag that starts on a control
// does not move it.
TEST_F(Window, DragByTheBackgroundMovesTheWindow)
{
    startInstaller();
    RECT before = windowRect();
    POINT start = onScreen(150, 150);  // background: no control there
    pointTo(start);
    button(false);
    for (int step = 1; step <= 4; step++)
        pointTo(POINT{start.x + 10 * step, start.y + 8 * step});
    button(true);
    EXPECT_TRUE(waitUntil([&] { return windowRect().left == before.left + 40; }, 10000));
    RECT moved = windowRect();
    EXPECT_EQ(before.left + 40, moved.left);
    EXPECT_EQ(before.top + 32, moved.top);
    EXPECT_EQ(before.right - before.left, moved.right - moved.left);

    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    start = onScreen(150, 150);
    pointTo(start);
    button(false);
    pointTo(POINT{start.x - 200, start.y - 200});
    pointTo(POINT{work.left + 1, work.top + 1});
    button(true);
    settle();
    EXPECT_TRUE(waitUntil([&] { return windowRect().left == work.left && windowRect().top == work.top; }, 10000))
        << windowRect().left << "," << windowRect().top;

    RECT kept = windowRect();
    POINT onInstall = middleOf(reader.item("Install").location);
    pointTo(onInstall);
    button(false);
    pointTo(POINT{onInstall.x + 30, onInstall.y - 30});
    button(true);
    settle();
    RECT after = windowRect();
    EXPECT_TRUE(EqualRect(&kept, &after)) << "a press on a control moves nothing";
    EXPECT_FALSE(installer.chooserOutOfView()) << "nor does the release, off the button, install";
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Alt+Space opens the system menu: Move moves the window with the arrow
// keys, Close closes it.
TEST_F(Window, AltSpaceOffersMoveAndClose)
{
    startInstaller();
    RECT before = windowRect();
    chord(VK_MENU, VK_SPACE);
    tap('M');
    tap(VK_RIGHT);
    tap(VK_DOWN);
    tap(VK_RETURN);
    EXPECT_TRUE(waitUntil([&] { return windowRect().left > before.left && windowRect().top > before.top; }, 10000))
        << windowRect().left << "," << windowRect().top;
    EXPECT_FALSE(installer.chooserOutOfView());

    chord(VK_MENU, VK_SPACE);
    tap('C');
    EXPECT_EQ(0u, installer.program().waitExit(20000));
}

// The status line goes blank when the pointer leaves the window from a
// control, and the control the pointer enters next shows its own text, even
// the exit button, which the install button would otherwise blank.
TEST_F(Window, StatusLineBlankAfterLeavingAndShownForTheNextControl)
{
    startInstaller();
    std::vector<COLORREF> blank = statusLine();
    ASSERT_EQ(0, white(blank));
    RECT outside = windowRect();
    POINT away = {outside.left - 40, outside.top - 40};
    ASSERT_GE(away.x, 0);

    pointTo(middleOf(reader.item("Install").location));
    EXPECT_TRUE(waitUntil([&] { return white(statusLine()) > 10; }, 10000)) << "over Install";
    std::vector<COLORREF> installText = statusLine();
    pointTo(away);
    EXPECT_TRUE(waitUntil([&] { return statusLine() == blank; }, 10000)) << "after leaving";

    pointTo(middleOf(reader.item("Exit").location));
    EXPECT_TRUE(waitUntil([&] { return white(statusLine()) > 10; }, 10000)) << "over Exit, straight from outside";
    EXPECT_NE(installText, statusLine());
    pointTo(away);
    EXPECT_TRUE(waitUntil([&] { return statusLine() == blank; }, 10000)) << "after leaving again";
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The manifest asks for Common Controls 6, and the running installer's
// controls come from it.
TEST_F(Window, CommonControlsSixDrawTheControls)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(1), RT_MANIFEST);
    ASSERT_NE(nullptr, found);
    std::string manifest((const char *)LockResource(LoadResource(image, found)), SizeofResource(image, found));
    FreeLibrary(image);
    EXPECT_NE(std::string::npos,
              manifest.find("<assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" "
                            "version=\"6.0.0.0\""))
        << manifest;
    size_t dependency = manifest.find("<dependentAssembly>");
    EXPECT_NE(std::string::npos, dependency);
    EXPECT_LT(dependency, manifest.find("Microsoft.Windows.Common-Controls"));

    startInstaller();
    HANDLE process = installer.program().info.hProcess;
    HMODULE modules[512];
    DWORD bytes = 0;
    ASSERT_TRUE(EnumProcessModules(process, modules, sizeof modules, &bytes));
    std::string comctl;
    for (DWORD i = 0; i < bytes / sizeof *modules && i < 512; i++) {
        char path[MAX_PATH] = "";
        GetModuleFileNameExA(process, modules[i], path, MAX_PATH);
        std::string lower = path;
        CharLowerA(&lower[0]);
        if (lower.find("comctl32.dll") != std::string::npos)
            comctl = lower;
    }
    EXPECT_NE(std::string::npos, comctl.find("common-controls_6595b64144ccf1df_6.")) << comctl;
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
