// The skinned installer screen of the real program, driven with mouse
// messages at client coordinates and read back pixel by pixel.
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include <gtest/gtest.h>

namespace {

// A bitmap of the installer's image, to compare the window with: a
// button's as the screen shows it (at 1x in English, its worded picture).
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;

    Picture(HMODULE image, int id)
    {
        bitmap = loadShownAtOneX(image, id);
        BITMAP info{};
        if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
            width = info.bmWidth;
            height = info.bmHeight;
        }
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
    }
    ~Picture()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // Its pixels but white that `shown` gives otherwise.
    template <class Shown> int countDiffering(Shown shown) const
    {
        int differing = 0;
        for (int row = 0; row < height; row++)
            for (int column = 0; column < width; column++)
                differing += at(column, row) != 0xFFFFFF && shown(column, row) != at(column, row);
        return differing;
    }
};

struct Screen : ::testing::Test {
    std::string exe = setupExePath();
    InstallerDriver installer;
    HMODULE image = nullptr;

    void SetUp() override
    {
        image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, image);
        ASSERT_TRUE(installer.start(exe));
        // The whole start screen: its buttons, the prompt and the link
        // (the texts may be drawn after the pictures).
        waitForScreen([&] {
            return picturePixelsDiffering(IDB_INSTALL_BUTTON, 375, 271, false) == 0 &&
                   picturePixelsDiffering(IDB_EXIT_BUTTON, 437, 271, false) == 0 &&
                   pixelsOfColour({20, 206, 260, 222}, 0x000000) > 100 &&
                   pixelsOfColour({300, 20, 480, 36}, 0xFF0000) > 50;
        });
    }
    void TearDown() override
    {
        releaseCapture();
        if (image)
            FreeLibrary(image);
    }
    // Takes the picture that the checks read until it shows what the test
    // waits for (or the time is up, and the checks tell what is wrong).
    template <class Shown> void waitForScreen(Shown shown)
    {
        waitUntil([&] {
            capture();
            return shown();
        });
    }
    // The window's client area as it is on the screen now; pixel() reads
    // from the last capture.
    HDC shot = nullptr;
    HBITMAP shotBitmap = nullptr;
    void capture()
    {
        releaseCapture();
        HDC windowDC = GetDC(installer.window());
        shot = CreateCompatibleDC(windowDC);
        shotBitmap = CreateCompatibleBitmap(windowDC, 500, 292);
        SelectObject(shot, shotBitmap);
        BitBlt(shot, 0, 0, 500, 292, windowDC, 0, 0, SRCCOPY);
        ReleaseDC(installer.window(), windowDC);
    }
    void releaseCapture()
    {
        if (shot)
            DeleteDC(shot);
        if (shotBitmap)
            DeleteObject(shotBitmap);
        shot = nullptr;
        shotBitmap = nullptr;
    }
    COLORREF pixel(int x, int y) { return GetPixel(shot, x, y); }
    void mouse(UINT message, int x, int y)
    {
        SendMessageA(installer.window(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    }
    void click(int x, int y)
    {
        mouse(WM_MOUSEMOVE, x, y);
        mouse(WM_LBUTTONDOWN, x, y);
        mouse(WM_LBUTTONUP, x, y);
    }
    // Counts the pixels of a picture drawn with white as its transparent
    // colour at (x, y) that the window shows differently.
    int picturePixelsDiffering(int id, int x, int y, bool report = true)
    {
        Picture picture(image, id);
        if (!report)
            return picture.width > 0 ? picture.countDiffering([&](int c, int r) { return pixel(x + c, y + r); }) : -1;
        EXPECT_GT(picture.width, 0) << id;
        int differing = 0;
        for (int row = 0; row < picture.height; row++)
            for (int column = 0; column < picture.width; column++) {
                COLORREF want = picture.at(column, row);
                COLORREF got = pixel(x + column, y + row);
                if (want != 0xFFFFFF && got != want && differing++ == 0)
                    ADD_FAILURE() << "picture " << id << " at (" << column << ", " << row << "): window shows "
                                  << std::hex << got << ", picture has " << want;
            }
        return differing;
    }
    // Counts the pixels of an area that differ from the background picture.
    int backgroundPixelsDiffering(const RECT &area)
    {
        Picture background(image, IDB_BACKGROUND);
        int differing = 0;
        for (int y = area.top; y < area.bottom; y++)
            for (int x = area.left; x < area.right; x++)
                if (pixel(x, y) != background.at(x, y))
                    differing++;
        return differing;
    }
    int pixelsOfColour(const RECT &area, COLORREF colour)
    {
        int found = 0;
        for (int y = area.top; y < area.bottom; y++)
            for (int x = area.left; x < area.right; x++)
                found += pixel(x, y) == colour;
        return found;
    }
};

TEST_F(Screen, StartScreenShowsButtonsPromptAndNoLogo)
{
    RECT client;
    GetClientRect(installer.window(), &client);
    EXPECT_EQ(500, client.right);
    EXPECT_EQ(292, client.bottom);
    // Resized from the template's size about its centre, which the dialog
    // manager put at the centre of the work area.
    RECT frame, work;
    GetWindowRect(installer.window(), &frame);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((work.left + work.right) / 2, (frame.left + frame.right) / 2, 1);
    EXPECT_NEAR((work.top + work.bottom) / 2, (frame.top + frame.bottom) / 2, 1);

    EXPECT_EQ(0, picturePixelsDiffering(IDB_INSTALL_BUTTON, 375, 271));
    EXPECT_EQ(0, picturePixelsDiffering(IDB_EXIT_BUTTON, 437, 271));
    EXPECT_EQ(0, backgroundPixelsDiffering({6, 6, 46, 46}));  // the logo waits for the end
    EXPECT_GT(pixelsOfColour({20, 206, 260, 222}, 0x000000), 100);  // the prompt, in black
    EXPECT_GT(pixelsOfColour({300, 20, 480, 36}, 0xFF0000), 50);    // the link, blue

    RECT box;
    GetWindowRect(installer.chooser(), &box);
    MapWindowPoints(nullptr, installer.window(), (POINT *)&box, 2);
    EXPECT_EQ(16, box.left);
    EXPECT_EQ(232, box.top);
    EXPECT_EQ(469, box.right - box.left);
}

TEST_F(Screen, DeselectingHidesInstallAndRefusesIdOk)
{
    ASSERT_FALSE(installer.browseToDesktop().empty());
    click(315, 105);  // the component's check box: now unselected
    waitForScreen([&] { return backgroundPixelsDiffering({375, 271, 436, 291}) == 0; });
    EXPECT_EQ(0, backgroundPixelsDiffering({375, 271, 436, 291}));

    PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(postedMessagesHandled(installer.chooser()));  // the command among them
    EXPECT_FALSE(installer.chooserOutOfView());

    click(315, 105);  // selected again
    waitForScreen([&] { return picturePixelsDiffering(IDB_INSTALL_BUTTON, 375, 271, false) == 0; });
    EXPECT_EQ(0, picturePixelsDiffering(IDB_INSTALL_BUTTON, 375, 271));
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(Screen, InstallButtonInstallsAndShowsTheFinishedLook)
{
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    click(400, 280);
    ASSERT_TRUE(waitUntil([&] { return installer.chooserOutOfView(); }, 30000));
    waitForScreen([&] {
        return picturePixelsDiffering(IDB_FINISH_BUTTON, 435, 271, false) == 0 &&
               picturePixelsDiffering(IDB_LOGO, 6, 6, false) == 0 && pixelsOfColour({20, 206, 260, 222}, 0x000000) == 0;
    });

    EXPECT_TRUE(fileExists(folder + "GlimmerockDemo.8bf"));
    EXPECT_EQ(0, picturePixelsDiffering(IDB_FINISH_BUTTON, 435, 271));
    EXPECT_EQ(0, picturePixelsDiffering(IDB_LOGO, 6, 6));
    EXPECT_GT(pixelsOfColour({274, 100, 480, 148}, 0x000000), 300);  // the three lines
    EXPECT_EQ(0, pixelsOfColour({20, 206, 260, 222}, 0x000000));     // no prompt any more
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());

    mouse(WM_MOUSEMOVE, 460, 280);  // the finish button closes
    mouse(WM_LBUTTONDOWN, 460, 280);
    mouse(WM_LBUTTONUP, 460, 280);
    EXPECT_EQ(0u, installer.program().waitExit(20000));
}

TEST_F(Screen, EscapeCloses)
{
    PostMessageA(installer.window(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(0u, installer.program().waitExit(20000));
}

// The link opens the installation page through the system's http handler,
// here a recorder, and is purple from its next paint on.
TEST_F(Screen, LinkOpensTheInstallationPageAndTurnsPurple)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string record = std::string(temp) + "tarnwick-url-record.txt";
    DeleteFileA(record.c_str());
    HKEY handler;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Classes\\http\\shell\\open\\command", 0,
                                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &handler, nullptr));
    char oldCommand[1024] = "";
    DWORD oldSize = sizeof oldCommand;
    bool hadCommand = RegQueryValueExA(handler, nullptr, nullptr, nullptr, (BYTE *)oldCommand, &oldSize) == 0;
    std::string command = "\"" + windowsPathOf(URL_RECORDER_PATH) + "\" %1";
    RegSetValueExA(handler, nullptr, 0, REG_SZ, (const BYTE *)command.c_str(), (DWORD)command.size() + 1);

    EXPECT_GT(pixelsOfColour({300, 20, 480, 36}, 0xFF0000), 50);  // blue before the click
    mouse(WM_MOUSEMOVE, 310, 26);
    mouse(WM_LBUTTONDOWN, 310, 26);
    mouse(WM_LBUTTONUP, 310, 26);
    std::string recorded;
    EXPECT_TRUE(waitUntil([&] { return readWholeFile(record, recorded) && !recorded.empty(); }, 20000));
    EXPECT_NE(std::string::npos, recorded.find(TARNWICK_INSTALL_PAGE)) << recorded;

    InvalidateRect(installer.window(), nullptr, TRUE);
    waitForScreen([&] {
        return pixelsOfColour({300, 20, 480, 36}, 0x800080) > 50 && pixelsOfColour({300, 20, 480, 36}, 0xFF0000) == 0;
    });
    EXPECT_GT(pixelsOfColour({300, 20, 480, 36}, 0x800080), 50);
    EXPECT_EQ(0, pixelsOfColour({300, 20, 480, 36}, 0xFF0000));

    if (hadCommand)
        RegSetValueExA(handler, nullptr, 0, REG_SZ, (const BYTE *)oldCommand, oldSize);
    else
        RegDeleteValueA(handler, nullptr);
    RegCloseKey(handler);
    DeleteFileA(record.c_str());
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
