// A long install: the window keeps answering, shows how far it is, refuses
// to close half-way, and drops the keys pressed meanwhile instead of handing
// them to the finished screen.
#include "app/install_progress.h"
#include "support/installer_driver.h"
#include "support/test_support.h"
#include <gtest/gtest.h>

namespace {

TEST(InstallProgressText, PercentForAnySizes)
{
    const unsigned long long big = 1ull << 40, most = ~0ull;
    const struct {
        unsigned long long done, total;
        int percent;
    } cases[] = {
        {0, 0, 0},     {0, 100, 0},       {1, 100, 1},        {99, 100, 99},    {100, 100, 100},
        {150, 100, 100}, {big, 2 * big, 50}, {most - 1, most, 99}, {most, most, 100}, {1, 3, 33},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.percent, progressPercent(c.done, c.total)) << c.done << " of " << c.total;

    char text[40];
    EXPECT_TRUE(progressText(text, sizeof text, 42));
    EXPECT_STREQ("Installing... 42%", text);
    char tight[10];
    EXPECT_FALSE(progressText(tight, sizeof tight, 100));
}

TEST(InstallProgressText, InputIsTheKeyboardAndTheClientAreasMouse)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR, WM_LBUTTONDOWN, WM_LBUTTONUP,
                         WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEWHEEL})
        EXPECT_TRUE(isUserInput(message)) << message;
    for (UINT message : {WM_PAINT, WM_TIMER, WM_CLOSE, WM_COMMAND, WM_NULL, WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE,
                         WM_SYSCOMMAND, WM_GETOBJECT, WM_SETTINGCHANGE})
        EXPECT_FALSE(isUserInput(message)) << message;
}

// The status line at the window's foot, left of the buttons, as the screen
// shows it.
std::string statusLinePixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const int top = client.bottom - 20, height = 20, width = 350;
    HDC windowDC = GetDC(window);
    HDC shot = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, width, height);
    HGDIOBJ old = SelectObject(shot, bitmap);
    BitBlt(shot, 0, 0, width, height, windowDC, 0, top, SRCCOPY);
    std::string pixels;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) {
            COLORREF colour = GetPixel(shot, x, y);
            pixels.append((const char *)&colour, sizeof colour);
        }
    SelectObject(shot, old);
    DeleteObject(bitmap);
    DeleteDC(shot);
    ReleaseDC(window, windowDC);
    return pixels;
}

void pressKey(HWND window, WORD code)
{
    SetForegroundWindow(window);
    INPUT keys[2] = {};
    for (INPUT &key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = code;
        key.ki.wScan = (WORD)MapVirtualKeyA(code, MAPVK_VK_TO_VSC);
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
}

TEST(LongInstall, AnswersShowsProgressAndDropsWhatCameMeanwhile)
{
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(LONG_SETUP_EXE_PATH)));
    HWND window = installer.window();
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    const std::string texture = folder + "GlimmerockTextures.8tx", plugin = folder + "GlimmerockLong.8bf";
    DeleteFileA(texture.c_str());
    DeleteFileA(plugin.c_str());
    SetForegroundWindow(window);
    ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == window; }, 5000));
    const std::string quietLine = statusLinePixels(window);

    PostMessageA(window, WM_COMMAND, IDOK, 0);
    bool progressShown = false, keysPressed = false;
    int answers = 0;
    while (!installer.chooserOutOfView()) {
        DWORD_PTR result;
        if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) && !installer.chooserOutOfView())
            answers++;
        if (!progressShown && statusLinePixels(window) != quietLine) {
            progressShown = true;
            // What a user does half-way: Enter and Space (which would press
            // the finished screen's button), and closing the window.
            pressKey(window, VK_RETURN);
            pressKey(window, VK_SPACE);
            PostMessageA(window, WM_CLOSE, 0, 0);
            keysPressed = true;
        }
        ASSERT_TRUE(IsWindow(window)) << "closed half-way";
        EXPECT_FALSE(IsHungAppWindow(window));  // what "Not responding" comes from
        Sleep(100);
    }
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(keysPressed);
    EXPECT_GE(answers, 3);  // the window answered while it installed

    // The finished screen stays up: nothing pressed before it reaches it.
    Sleep(500);
    SendMessageA(window, WM_NULL, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ((DWORD)WAIT_TIMEOUT, WaitForSingleObject(installer.program().info.hProcess, 0));
    EXPECT_TRUE(installer.chooserOutOfView());

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(texture.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ((unsigned)LONG_TEXTURE_MIB << 20, data.nFileSizeLow);
    EXPECT_TRUE(fileExists(plugin));
    EXPECT_EQ(0u, installer.closeAndWait(IDOK));
    DeleteFileA(texture.c_str());
    DeleteFileA(plugin.c_str());
}

} // namespace
