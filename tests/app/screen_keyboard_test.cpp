// The installer with the keyboard alone: real key presses (SendInput) into
// the running program, the focus read back as a screen reader reads it.
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include <gtest/gtest.h>

namespace {

struct Keyboard : ::testing::Test {
    InstallerDriver installer;
    ScreenReader reader;

    void SetUp() override
    {
        ASSERT_TRUE(installer.start(setupExePath()));
        ASSERT_TRUE(reader.open(installer.window()));
        SetForegroundWindow(installer.window());
        ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == installer.window(); }, 5000));
        settle();
    }
    void key(WORD code, bool up)
    {
        SetForegroundWindow(installer.window());
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.wScan = (WORD)MapVirtualKeyA(code, MAPVK_VK_TO_VSC);
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        SendInput(1, &input, sizeof input);
    }
    void tap(WORD code)
    {
        key(code, false);
        key(code, true);
        settle();
    }
    void shiftTab()
    {
        key(VK_SHIFT, false);
        key(VK_TAB, false);
        key(VK_TAB, true);
        key(VK_SHIFT, true);
        settle();
    }
    // The installer has handled what was sent.
    void settle()
    {
        Sleep(100);
        SendMessageA(installer.window(), WM_NULL, 0, 0);
    }
    HWND keyboardFocus()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(installer.window(), nullptr), &info);
        return info.hwndFocus;
    }
    // What has the focus: the chooser, or the name of the skin control.
    std::string focused()
    {
        if (keyboardFocus() == installer.chooser())
            return "chooser";
        long child = reader.focusedChild();
        for (const ReaderItem &item : reader.items())
            if (item.child == child)
                return item.name;
        return "nothing (window " + std::to_string(GetDlgCtrlID(keyboardFocus())) + ")";
    }
    // The installer handles keys in its own time (seconds under qemu): poll.
    void expectFocus(const std::string &expected)
    {
        waitUntil([&] { return focused() == expected; }, 10000);
        EXPECT_EQ(expected, focused());
    }
    bool checked(const char *name) { return (reader.item(name).state & STATE_SYSTEM_CHECKED) != 0; }
    bool installShown() { return reader.item("Install").shown(); }

    // The client area as the screen shows it now, row by row.
    std::vector<COLORREF> pixels()
    {
        RECT client;
        GetClientRect(installer.window(), &client);
        width = client.right;
        height = client.bottom;
        HDC window = GetDC(installer.window());
        HDC copy = CreateCompatibleDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(window, width, height);
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, width, height, window, 0, 0, SRCCOPY);
        std::vector<COLORREF> found(width * height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                found[y * width + x] = GetPixel(copy, x, y);
        SelectObject(copy, old);
        DeleteObject(bitmap);
        DeleteDC(copy);
        ReleaseDC(installer.window(), window);
        return found;
    }
    int width = 0, height = 0;
    // Where a control's focus mark may go: two pixels round a skin control,
    // the chooser's window.
    RECT markArea(const std::string &name)
    {
        RECT area;
        if (name == "chooser") {
            GetWindowRect(installer.chooser(), &area);
        } else {
            area = reader.item(name).location;
            InflateRect(&area, 2, 2);
        }
        MapWindowPoints(nullptr, installer.window(), (POINT *)&area, 2);
        return area;
    }
};

bool inside(const RECT &r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

TEST_F(Keyboard, TabAndShiftTabVisitEveryControlInOrder)
{
    expectFocus("Install");  // where Enter installs
    const char *const forward[] = {"Exit", "chooser", "Glimmerock demo", TARNWICK_WEBSITE_TEXT, "Install", "Exit"};
    for (const char *expected : forward) {
        tap(VK_TAB);
        expectFocus(expected);
    }
    const char *const backward[] = {"Install", TARNWICK_WEBSITE_TEXT, "Glimmerock demo", "chooser", "Exit"};
    for (const char *expected : backward) {
        shiftTab();
        expectFocus(expected);
    }
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(Keyboard, SpaceTogglesTheCheckBoxAndClosesTheGate)
{
    ASSERT_FALSE(installer.browseToDesktop().empty());
    SetForegroundWindow(installer.window());
    settle();
    expectFocus("Install");
    tap(VK_TAB);
    expectFocus("Exit");
    tap(VK_TAB);
    expectFocus("chooser");
    tap(VK_TAB);
    expectFocus("Glimmerock demo");
    ASSERT_TRUE(checked("Glimmerock demo"));

    tap(VK_SPACE);
    EXPECT_TRUE(waitUntil([&] { return !checked("Glimmerock demo"); }, 10000));
    EXPECT_FALSE(installShown());
    tap(VK_RETURN);  // Enter on a check box asks the dialog to install: the gate is closed
    Sleep(1000);
    EXPECT_FALSE(installer.chooserOutOfView());

    tap(VK_SPACE);
    EXPECT_TRUE(waitUntil([&] { return checked("Glimmerock demo"); }, 10000));
    EXPECT_TRUE(installShown());
    expectFocus("Glimmerock demo");
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(Keyboard, TabToInstallAndSpaceInstalls)
{
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    SetForegroundWindow(installer.window());
    settle();
    expectFocus("Install");
    for (const char *next : {"Exit", "chooser", "Glimmerock demo", TARNWICK_WEBSITE_TEXT, "Install"}) {
        tap(VK_TAB);
        expectFocus(next);
    }
    tap(VK_SPACE);
    ASSERT_TRUE(waitUntil([&] { return installer.chooserOutOfView(); }, 30000));
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"}) {
        EXPECT_TRUE(fileExists(folder + file)) << file;
        DeleteFileA((folder + file).c_str());
    }
    expectFocus("Finish");
    tap(VK_SPACE);
    EXPECT_EQ(0u, installer.program().waitExit(20000));
}

TEST_F(Keyboard, TheFinishedScreenGivesNoKeysToTheChooser)
{
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(installer.installAndWaitFinished());
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    SetForegroundWindow(installer.window());
    settle();
    EXPECT_FALSE(IsWindowEnabled(installer.chooser()));
    int entries = (int)SendMessageA(installer.chooser(), CB_GETCOUNT, 0, 0);
    int selected = installer.selectedEntry();
    // Finish has the focus; Tab goes round the link and Finish, Down moves
    // on within them.
    expectFocus("Finish");
    for (int round = 0; round < 2; round++) {
        tap(VK_TAB);
        expectFocus(TARNWICK_WEBSITE_TEXT);
        tap(VK_DOWN);
        expectFocus("Finish");
    }
    EXPECT_EQ(nullptr, waitForOwnedWindow(installer.window(), "#32770", 1000));  // no folder browser
    EXPECT_EQ(selected, installer.selectedEntry());
    EXPECT_EQ(entries, (int)SendMessageA(installer.chooser(), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Pixels around the focused control: the background until the keyboard is
// used, the dotted mark after.
TEST_F(Keyboard, FocusMarkAppearsOnlyAfterKeyUse)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    HBITMAP background = loadSkinPicture(image, IDB_BACKGROUND);
    HDC picture = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(picture, background);
    // The frame two pixels outside a button's rectangle, but for the
    // columns where the two buttons' frames meet the other button.
    auto markPixels = [&](RECT r) {
        InflateRect(&r, 2, 2);
        HDC window = GetDC(installer.window());
        int differing = 0;
        auto differs = [&](int x, int y) {
            return (x < 434 || x > 438) && GetPixel(window, x, y) != GetPixel(picture, x, y);
        };
        for (int x = r.left; x < r.right; x++)
            for (int y : {(int)r.top, (int)r.bottom - 1})
                differing += differs(x, y);
        for (int y = r.top; y < r.bottom; y++)
            for (int x : {(int)r.left, (int)r.right - 1})
                differing += differs(x, y);
        ReleaseDC(installer.window(), window);
        return differing;
    };
    RECT install = {375, 271, 436, 291}, exit = {437, 271, 496, 291};
    // Painted after the focus moves: wait for the marks to settle.
    auto settled = [&](int installMark, int exitMark) {
        waitUntil([&] { return (markPixels(install) > 20) == (installMark > 0) &&
                               (markPixels(exit) > 20) == (exitMark > 0); }, 10000);
        Sleep(300);
    };
    UpdateWindow(installer.window());
    Sleep(300);
    EXPECT_EQ(0, markPixels(install));
    EXPECT_EQ(0, markPixels(exit));
    tap(VK_TAB);
    expectFocus("Exit");
    settled(0, 1);
    EXPECT_GT(markPixels(exit), 20);
    EXPECT_EQ(0, markPixels(install));
    shiftTab();
    expectFocus("Install");
    settled(1, 0);
    EXPECT_GT(markPixels(install), 20);
    EXPECT_EQ(0, markPixels(exit));
    SelectObject(picture, old);
    DeleteDC(picture);
    DeleteObject(background);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Each Tab and Shift+Tab repaints only where the focus mark was and where it
// goes, and a mark turns only background pixels: a control's own picture and
// caption stay whole.
TEST_F(Keyboard, FocusMarksChangeOnlyTheBackgroundRoundTheirControls)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    HBITMAP background = loadSkinPicture(image, IDB_BACKGROUND);
    HDC picture = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(picture, background);
    UpdateWindow(installer.window());
    Sleep(300);
    const std::vector<COLORREF> unmarked = pixels();
    std::vector<COLORREF> before = unmarked;
    // Pixels of the area that differ from the unmarked screen.
    auto marked = [&](const std::vector<COLORREF> &now, const RECT &area) {
        int count = 0;
        for (int y = area.top; y < area.bottom; y++)
            for (int x = area.left; x < area.right; x++)
                count += now[y * width + x] != unmarked[y * width + x];
        return count;
    };
    struct Step {
        bool back;
        const char *focus;
    };
    const Step steps[] = {{false, "Exit"},          {false, "chooser"},
                          {false, "Glimmerock demo"}, {false, TARNWICK_WEBSITE_TEXT},
                          {false, "Install"},       {true, TARNWICK_WEBSITE_TEXT},
                          {true, "Glimmerock demo"},  {true, "chooser"},
                          {true, "Exit"},           {true, "Install"}};
    std::string from = "Install";
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.back ? "Shift+Tab from " : "Tab from ") + from + " to " + step.focus);
        RECT was = markArea(from), now = markArea(step.focus);
        if (step.back)
            shiftTab();
        else
            tap(VK_TAB);
        expectFocus(step.focus);
        bool skin = std::string(step.focus) != "chooser";
        if (skin)
            waitUntil([&] { return marked(pixels(), now) > 20; }, 10000);
        UpdateWindow(installer.window());
        Sleep(300);
        settle();
        std::vector<COLORREF> after = pixels();
        int outside = 0, covered = 0;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                int at = y * width + x;
                if (after[at] != before[at] && !inside(was, x, y) && !inside(now, x, y) && outside++ == 0)
                    ADD_FAILURE() << "changed at (" << x << ", " << y << ")";
                if (skin && inside(now, x, y) && after[at] != unmarked[at] &&
                    unmarked[at] != GetPixel(picture, x, y) && covered++ == 0)
                    ADD_FAILURE() << "the mark covers the control at (" << x << ", " << y << ")";
            }
        EXPECT_EQ(0, outside);
        EXPECT_EQ(0, covered);
        if (skin)
            EXPECT_GT(marked(after, now), 20);
        before = after;
        from = step.focus;
    }
    SelectObject(picture, old);
    DeleteDC(picture);
    DeleteObject(background);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
