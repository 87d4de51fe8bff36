// The installer with the keyboard alone: real key presses (SendInput) into
// the running program, the focus read back as a screen reader reads it.
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include <gtest/gtest.h>
#include <algorithm>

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
    }
    void key(WORD code, bool up)
    {
        SetForegroundWindow(installer.window());
        sendKey(code, up);
    }
    void tap(WORD code)
    {
        key(code, false);
        key(code, true);
    }
    void shiftTab()
    {
        key(VK_SHIFT, false);
        key(VK_TAB, false);
        key(VK_TAB, true);
        key(VK_SHIFT, true);
    }
    // Keys the installer handles in its own time: each check waits for what
    // a key does, and a key's effect seen shows that the keys before it have
    // been handled.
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

    // Pixels of a picture of the installer's (its white left out) that the
    // screen does not show at (x, y).
    int pictureDiffering(unsigned id, int x, int y)
    {
        HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        HBITMAP bitmap = image ? loadShownAtOneX(image, id) : nullptr;  // a button as the English screen shows it
        BITMAP info = {};
        if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) {
            if (image)
                FreeLibrary(image);
            return -1;
        }
        HDC picture = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(picture, bitmap);
        HDC window = GetDC(installer.window());
        int differing = 0;
        for (int row = 0; row < info.bmHeight; row++)
            for (int column = 0; column < info.bmWidth; column++) {
                COLORREF want = GetPixel(picture, column, row);
                differing += want != 0xFFFFFF && GetPixel(window, x + column, y + row) != want;
            }
        ReleaseDC(installer.window(), window);
        SelectObject(picture, old);
        DeleteDC(picture);
        DeleteObject(bitmap);
        FreeLibrary(image);
        return differing;
    }
    // The first paint has reached the screen: its buttons are drawn.
    bool startScreenShown()
    {
        return pictureDiffering(IDB_INSTALL_BUTTON, 375, 271) == 0 && pictureDiffering(IDB_EXIT_BUTTON, 437, 271) == 0;
    }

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
    expectFocus("Install");
    tap(VK_TAB);
    expectFocus("Exit");
    tap(VK_TAB);
    expectFocus("chooser");
    tap(VK_TAB);
    expectFocus("Glimmerock demo");
    ASSERT_TRUE(checked("Glimmerock demo"));

    tap(VK_SPACE);
    EXPECT_TRUE(waitUntil([&] { return !checked("Glimmerock demo") && !installShown(); }, 10000));
    EXPECT_FALSE(checked("Glimmerock demo"));
    EXPECT_FALSE(installShown());
    tap(VK_RETURN);  // Enter on a check box asks the dialog to install: the gate is closed
    // Once the Tab after it has moved the focus, the Enter and all it posted
    // have been handled (an install would have dropped the Tab).
    tap(VK_TAB);
    expectFocus(TARNWICK_WEBSITE_TEXT);
    EXPECT_FALSE(installer.chooserOutOfView());
    shiftTab();
    expectFocus("Glimmerock demo");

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
    // The finished look moves the chooser out of view, then disables it.
    EXPECT_TRUE(waitUntil([&] { return !IsWindowEnabled(installer.chooser()); }));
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
    // Every key has been handled (the last one's effect is seen), and what
    // they posted too: no folder browser stands, shown or about to be.
    ASSERT_TRUE(postedMessagesHandled(installer.chooser()));
    EXPECT_EQ(nullptr, ownedWindow(installer.window(), "#32770"));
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
    // Painted after the focus moves: wait for the one mark drawn and the
    // other gone.
    auto settled = [&](bool installMark, bool exitMark) {
        auto shows = [&](const RECT &r, bool mark) { return mark ? markPixels(r) > 20 : markPixels(r) == 0; };
        waitUntil([&] { return shows(install, installMark) && shows(exit, exitMark); }, 10000);
    };
    // No key yet: the first paint, once on the screen, has no mark.
    ASSERT_TRUE(waitUntil([&] { return startScreenShown(); }, 10000));
    EXPECT_EQ(0, markPixels(install));
    EXPECT_EQ(0, markPixels(exit));
    tap(VK_TAB);
    expectFocus("Exit");
    settled(false, true);
    EXPECT_GT(markPixels(exit), 20);
    EXPECT_EQ(0, markPixels(install));
    shiftTab();
    expectFocus("Install");
    settled(true, false);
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
    ASSERT_TRUE(waitUntil([&] { return startScreenShown(); }, 10000));
    const std::vector<COLORREF> unmarked = pixels();
    std::vector<COLORREF> before = unmarked;
    // Pixels of the area (within the client area: a mark's area can reach
    // past its edge) that differ from the unmarked screen.
    auto marked = [&](const std::vector<COLORREF> &now, const RECT &area) {
        int count = 0;
        for (int y = std::max(0, (int)area.top); y < std::min(height, (int)area.bottom); y++)
            for (int x = std::max(0, (int)area.left); x < std::min(width, (int)area.right); x++)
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
        // The move painted: the new mark (or the chooser's own look of the
        // focus) drawn, the old one gone where the new one is not.
        auto oldMarkGone = [&](const std::vector<COLORREF> &shown) {
            for (int y = std::max(0, (int)was.top); y < std::min(height, (int)was.bottom); y++)
                for (int x = std::max(0, (int)was.left); x < std::min(width, (int)was.right); x++)
                    if (!inside(now, x, y) && shown[y * width + x] != unmarked[y * width + x])
                        return false;
            return true;
        };
        waitUntil([&] {
            std::vector<COLORREF> shown = pixels();
            return marked(shown, now) > 20 && oldMarkGone(shown);
        }, 10000);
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
