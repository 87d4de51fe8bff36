// Installers a maker builds with its own components and its own artwork,
// driven through the real executables.
#include "app/screen_layout.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include <gtest/gtest.h>

namespace {

const char pallidor[] = "Software\\Tarnwick\\Pallidor";
const char *const installedFiles[] = {"GlimmerockPro.8bf", "SketchesTextures.8tx"};

void removeInstalled(const std::string &folder)
{
    for (const char *file : installedFiles)
        DeleteFileA((folder + file).c_str());
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyA(hive, pallidor);
}

bool presetsInstalled(HKEY hive)
{
    char data[256];
    DWORD size = sizeof data;
    return RegGetValueA(hive, pallidor, "Portrait01", RRF_RT_REG_BINARY, nullptr, data, &size) == ERROR_SUCCESS;
}

// The check boxes stand at (310, 100) and 20 pixels below.
const int checkBoxX = 315, firstCheckBoxY = 105, secondCheckBoxY = 125;

struct Components : ::testing::Test {
    InstallerDriver installer;
    std::string folder;

    void SetUp() override
    {
        ASSERT_TRUE(installer.start(windowsPathOf(COMPONENTS_SETUP_EXE_PATH)));
        folder = installer.browseToDesktop();
        ASSERT_FALSE(folder.empty());
        removeInstalled(folder);
    }
    void TearDown() override { removeInstalled(folder); }

    void click(int x, int y)
    {
        for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
            SendMessageA(installer.window(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
        // The selector posts its notification: wait till it is handled.
        EXPECT_TRUE(postedMessagesHandled(installer.chooser()));
    }
    // Sent, so the install (when the gate lets it) has run on return.
    bool install()
    {
        SendMessageA(installer.window(), WM_COMMAND, IDOK, 0);
        return installer.chooserOutOfView();
    }
    void expectInstalled(bool pro, bool sketches)
    {
        std::string content;
        EXPECT_EQ(pro, readWholeFile(folder + "GlimmerockPro.8bf", content));
        if (pro)
            EXPECT_EQ(std::string(2000, 'A'), content);
        EXPECT_EQ(sketches, fileExists(folder + "SketchesTextures.8tx"));
        for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            EXPECT_EQ(sketches, presetsInstalled(hive));
    }
};

TEST_F(Components, DeselectedSecondKeepsItsFileAndPresetsOut)
{
    click(checkBoxX, secondCheckBoxY);
    ASSERT_TRUE(install());
    expectInstalled(true, false);
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(Components, GateStaysClosedWithNoneSelected)
{
    click(checkBoxX, firstCheckBoxY);
    click(checkBoxX, secondCheckBoxY);
    EXPECT_FALSE(install());
    expectInstalled(false, false);

    click(checkBoxX, secondCheckBoxY);  // only the second now
    ASSERT_TRUE(install());
    expectInstalled(false, true);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The window's client area on the screen, read back pixel by pixel.
struct WindowShot {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    explicit WindowShot(HWND window)
    {
        RECT client;
        GetClientRect(window, &client);
        HDC windowDC = GetDC(window);
        dc = CreateCompatibleDC(windowDC);
        bitmap = CreateCompatibleBitmap(windowDC, client.right, client.bottom);
        SelectObject(dc, bitmap);
        BitBlt(dc, 0, 0, client.right, client.bottom, windowDC, 0, 0, SRCCOPY);
        ReleaseDC(window, windowDC);
    }
    ~WindowShot()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

// Pixels of one of the image's bitmaps (its white skipped when transparent)
// that the window does not show at (x, y).
int pixelsDiffering(HMODULE image, int id, const WindowShot &shot, POINT at, bool whiteIsTransparent)
{
    HBITMAP bitmap = loadShownAtOneX(image, id);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    int differing = 0;
    for (int y = 0; y < info.bmHeight; y++)
        for (int x = 0; x < info.bmWidth; x++) {
            COLORREF want = GetPixel(dc, x, y);
            if (!(whiteIsTransparent && want == 0xFFFFFF) && shot.at(at.x + x, at.y + y) != want)
                differing++;
        }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    EXPECT_GT(info.bmWidth, 0) << id;
    return differing;
}

int pixelsOfColour(const WindowShot &shot, const RECT &area, COLORREF colour)
{
    int found = 0;
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            found += shot.at(x, y) == colour;
    return found;
}

TEST(WideArtwork, WindowAndControlsFollowTheBackground)
{
    std::string exe = windowsPathOf(WIDE_SETUP_EXE_PATH);
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(exe));

    RECT client;
    GetClientRect(installer.window(), &client);
    EXPECT_EQ(600, client.right);
    EXPECT_EQ(400, client.bottom);

    ScreenLayout l = computeScreenLayout(600, 400);
    RECT prompt = {l.prompt.x, l.prompt.y, l.prompt.x + 240, l.prompt.y + 16};
    RECT link = {l.link.x, l.link.y, l.link.x + 180, l.link.y + 16};
    // The first paint has reached the screen once its buttons and texts
    // show (the texts may come after the pictures).
    waitUntil([&] {
        WindowShot painted(installer.window());
        return pixelsDiffering(image, IDB_INSTALL_BUTTON, painted, l.installButton, true) == 0 &&
               pixelsDiffering(image, IDB_EXIT_BUTTON, painted, l.exitButton, true) == 0 &&
               pixelsOfColour(painted, prompt, 0x000000) > 100 && pixelsOfColour(painted, link, 0xFF0000) > 50;
    });
    WindowShot shot(installer.window());
    EXPECT_EQ(0, pixelsDiffering(image, IDB_INSTALL_BUTTON, shot, l.installButton, true));
    EXPECT_EQ(0, pixelsDiffering(image, IDB_EXIT_BUTTON, shot, l.exitButton, true));
    EXPECT_GT(pixelsOfColour(shot, prompt, 0x000000), 100);
    EXPECT_GT(pixelsOfColour(shot, link, 0xFF0000), 50);
    // The check box shows the strip's selected frame, the third of four.
    HBITMAP strip = loadSkinPicture(image, IDB_SELECTOR_STRIP);
    HDC stripDC = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(stripDC, strip);
    int differing = 0;
    for (int y = 0; y < 13; y++)
        for (int x = 0; x < 13; x++)
            differing += shot.at(l.selector.x + x, l.selector.y + y) != GetPixel(stripDC, 26 + x, y);
    EXPECT_EQ(0, differing);
    SelectObject(stripDC, old);
    DeleteDC(stripDC);
    DeleteObject(strip);

    RECT box;
    GetWindowRect(installer.chooser(), &box);
    MapWindowPoints(nullptr, installer.window(), (POINT *)&box, 2);
    EXPECT_EQ(l.margin, box.left);
    EXPECT_EQ(l.chooserY, box.top);
    EXPECT_EQ(l.chooserWidth, box.right - box.left);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
