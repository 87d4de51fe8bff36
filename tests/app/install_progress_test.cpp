// A long install: the window keeps answering, shows how far it is (in the
// words of the language it carries for the user), refuses to close
// half-way, and drops the keys pressed meanwhile instead of handing them to
// the finished screen.
#include "app/install_progress.h"
#include "app/installer_texts.h"
#include "app/screen_layout.h"
#include "skin/skin_window.h"
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include "support/test_support.h"
#include "support/text_shape.h"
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

    // The language's template, its {percent} filled wherever it stands.
    const struct {
        const wchar_t *pattern;
        int percent;
        size_t capacity;
        const wchar_t *text;
        bool fitted;
    } texts[] = {
        {L"Installing... {percent}%", 42, 40, L"Installing... 42%", true},
        {L"Installation l\u00E4uft... {percent} %", 0, 40, L"Installation l\u00E4uft... 0 %", true},
        {L"{percent}% \u5B8C\u4E86", 99, 40, L"99% \u5B8C\u4E86", true},
        {L"Installing... {percent}%", 100, 10, L"Installin", false},
    };
    for (const auto &t : texts) {
        wchar_t field[40];
        EXPECT_EQ(t.fitted, progressText(field, t.capacity, t.pattern, t.percent));
        EXPECT_STREQ(t.text, field);
    }
}

// The mouse on the window's frame, WM_SYSCOMMAND, painting, timers and WM_CLOSE must not count as
// input.
TEST(InstallProgressText, InputIsTheKeyboardAndTheClientAreasMouse)
{
    for (UINT message : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSCHAR, WM_LBUTTONDOWN, WM_LBUTTONUP,
                         WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEWHEEL})
        EXPECT_TRUE(isUserInput(message)) << message;
    for (UINT message : {WM_PAINT, WM_TIMER, WM_CLOSE, WM_COMMAND, WM_NULL, WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE,
                         WM_SYSCOMMAND, WM_GETOBJECT, WM_SETTINGCHANGE})
        EXPECT_FALSE(isUserInput(message)) << message;
}

// The pixels of an area of the window's client, as the screen shows it.
std::string areaPixels(HWND window, const RECT &area)
{
    const int left = area.left, top = area.top, width = area.right - area.left, height = area.bottom - area.top;
    HDC windowDC = GetDC(window);
    HDC shot = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDC, width, height);
    HGDIOBJ old = SelectObject(shot, bitmap);
    BitBlt(shot, 0, 0, width, height, windowDC, left, top, SRCCOPY);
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

// The status line at the window's foot, left of the buttons.
std::string statusLinePixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return areaPixels(window, RECT{0, client.bottom - 20, 350, client.bottom});
}

void pressKey(HWND window, WORD code)
{
    // SendInput names no window: the keys go to whichever has the keyboard focus, so the installer
    // must be in front.
    SetForegroundWindow(window);
    INPUT keys[2] = {};
    for (INPUT &key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = code;
        key.ki.wScan = (WORD)MapVirtualKeyA(code, MAPVK_VK_TO_VSC);
    }
    // Both entries were filled alike; this turns the second into the release of the same key.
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

    // The line's words before the percent, in the user's language as the
    // installer carries it.
    HMODULE image = LoadLibraryExA(windowsPathOf(LONG_SETUP_EXE_PATH).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    static InstallerTexts texts;
    loadInstallerTexts(texts, image, GetUserDefaultUILanguage());
    std::wstring pattern = texts.words[textInstallProgress];
    ASSERT_NE(std::wstring::npos, pattern.find(L"{percent}"));
    std::wstring words = pattern.substr(0, pattern.find(L"{percent}"));
    RECT client;
    GetClientRect(window, &client);
    const RECT line = computeScreenLayout(client.right, client.bottom).statusLine;
    TextShape background(image, client.right, client.bottom);
    HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", 13, 0);
    HDC measure = CreateCompatibleDC(nullptr);
    SelectObject(measure, font);
    SIZE extent = {};
    GetTextExtentPoint32W(measure, words.c_str(), (int)words.size(), &extent);
    DeleteDC(measure);
    const RECT wordsArea = {line.left, line.top, line.left + extent.cx, line.bottom};
    PixelShape expectedWords = background.drawn(line.left, line.top, words, wordsArea, font);

    PostMessageA(window, WM_COMMAND, IDOK, 0);
    bool progressShown = false, keysPressed = false;
    int answers = 0;
    while (!installer.chooserOutOfView()) {
        DWORD_PTR result;
        if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result) && !installer.chooserOutOfView())
            answers++;
        if (!progressShown && statusLinePixels(window) != quietLine) {
            progressShown = true;
            EXPECT_TRUE(expectedWords == shapeOnWindow(window, background, wordsArea, expectedWords)) << utf8Of(words);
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
    // A Tab pressed now takes the focus from Finish to the link once all
    // that came before it has been handled or dropped: an Enter or Space
    // kept for this screen would have pressed Finish first, a kept close
    // closed the window.
    ScreenReader reader;
    ASSERT_TRUE(reader.open(window));
    auto focusedRole = [&] {
        long child = reader.focusedChild();
        for (const ReaderItem &item : reader.items())
            if (item.child == child)
                return item.role;
        return 0L;
    };
    EXPECT_TRUE(waitUntil([&] { return focusedRole() == ROLE_SYSTEM_PUSHBUTTON; }));  // Finish
    pressKey(window, VK_TAB);
    EXPECT_TRUE(waitUntil([&] { return focusedRole() == ROLE_SYSTEM_LINK; }));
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
    DeleteObject(font);
    FreeLibrary(image);
}

// How far the bar is filled: the run of the status line's white from the
// left of its inside, along its middle row.
int barFill(HWND window, const RECT &bar)
{
    const int inset = SkinWindow::progressBarInset, y = (bar.top + bar.bottom) / 2;
    HDC dc = GetDC(window);
    int x = bar.left + inset;
    while (x < bar.right - inset && GetPixel(dc, x, y) == RGB(255, 255, 255))
        x++;
    ReleaseDC(window, dc);
    return x - (bar.left + inset);
}

// Half a second in, the skin's buttons, link and check boxes are dimmed and
// deaf, the chooser disabled, and a bar above the status line grows with
// the bytes written; afterwards the controls are drawn as before.
TEST(LongInstall, DimsTheControlsAndGrowsABar)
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

    RECT client;
    GetClientRect(window, &client);
    const ScreenLayout l = computeScreenLayout(client.right, client.bottom);
    const RECT install = {l.installButton.x + 2, l.installButton.y + 2, l.installButton.x + 50, l.installButton.y + 15};
    const RECT link = {l.link.x, l.link.y, l.link.x + 80, l.link.y + 12};
    const RECT box = {l.selector.x, l.selector.y, l.selector.x + 12, l.selector.y + 12};
    const std::string installBefore = areaPixels(window, install), linkBefore = areaPixels(window, link),
                      boxBefore = areaPixels(window, box), barBefore = areaPixels(window, l.progressBar);
    ASSERT_TRUE(IsWindowEnabled(installer.chooser()));

    PostMessageA(window, WM_COMMAND, IDOK, 0);
    std::vector<int> fills;
    bool dimmedSeen = false;
    while (!installer.chooserOutOfView()) {
        int fill = barFill(window, l.progressBar);
        bool barShown = areaPixels(window, l.progressBar) != barBefore;
        if (barShown && !installer.chooserOutOfView()) {
            if (fills.empty() || fill != fills.back())
                fills.push_back(fill);
            if (!dimmedSeen) {
                dimmedSeen = true;
                EXPECT_NE(installBefore, areaPixels(window, install)) << "Install dimmed";
                EXPECT_NE(linkBefore, areaPixels(window, link)) << "the link dimmed";
                EXPECT_NE(boxBefore, areaPixels(window, box)) << "the check box dimmed";
                EXPECT_FALSE(IsWindowEnabled(installer.chooser()));
            }
        }
        ASSERT_TRUE(IsWindow(window)) << "closed half-way";
        Sleep(50);
    }
    EXPECT_TRUE(dimmedSeen);
    ASSERT_GE(fills.size(), 2u) << "the bar was seen at two fills at least";
    for (size_t i = 1; i < fills.size(); i++)
        EXPECT_GE(fills[i], fills[i - 1]) << "the bar never shrinks";
    EXPECT_GT(fills.back(), fills.front()) << "the bar grew";

    // The finished screen: the link, there on both screens, drawn as before,
    // and no bar left.
    EXPECT_TRUE(waitUntil([&] { return areaPixels(window, link) == linkBefore; }));
    EXPECT_TRUE(waitUntil([&] { return areaPixels(window, l.progressBar) == barBefore; }));
    EXPECT_EQ(0u, installer.closeAndWait(IDOK));
    DeleteFileA(texture.c_str());
    DeleteFileA(plugin.c_str());
}

// The failure box the installer shows over its window, or null.
HWND ownedBox(HWND window)
{
    for (HWND box = FindWindowExA(nullptr, nullptr, "#32770", nullptr); box;
         box = FindWindowExA(nullptr, box, "#32770", nullptr))
        if (GetWindow(box, GW_OWNER) == window && IsWindowVisible(box))
            return box;
    return nullptr;
}

// A long install that fails at its end (the texture is held open, so the
// finished file cannot take its place) leaves the choosing screen: the
// controls, the chooser and the place of the bar are as they were.
TEST(LongInstall, AfterAFailureTheControlsAreBack)
{
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(LONG_SETUP_EXE_PATH)));
    HWND window = installer.window();
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    const std::string texture = folder + "GlimmerockTextures.8tx", plugin = folder + "GlimmerockLong.8bf";
    DeleteFileA(plugin.c_str());
    ASSERT_TRUE(writeWholeFile(texture, "held by an editor"));
    HANDLE held = CreateFileA(texture.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    SetForegroundWindow(window);
    ASSERT_TRUE(waitUntil([&] { return GetForegroundWindow() == window; }, 5000));

    RECT client;
    GetClientRect(window, &client);
    const ScreenLayout l = computeScreenLayout(client.right, client.bottom);
    const RECT install = {l.installButton.x + 2, l.installButton.y + 2, l.installButton.x + 50, l.installButton.y + 15};
    const RECT exit = {l.exitButton.x + 2, l.exitButton.y + 2, l.exitButton.x + 40, l.exitButton.y + 15};
    const RECT link = {l.link.x, l.link.y, l.link.x + 80, l.link.y + 12};
    const RECT box = {l.selector.x, l.selector.y, l.selector.x + 12, l.selector.y + 12};
    const RECT areas[] = {install, exit, link, box, l.progressBar};
    std::vector<std::string> before;
    for (const RECT &area : areas)
        before.push_back(areaPixels(window, area));

    PostMessageA(window, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return areaPixels(window, l.progressBar) != before.back(); }, 120000))
        << "the bar shows";
    EXPECT_NE(before[0], areaPixels(window, install)) << "Install dimmed";
    HWND failure = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (failure = ownedBox(window)) != nullptr; }, 300000)) << "the failure box";
    EXPECT_TRUE(IsWindowEnabled(installer.chooser()));
    PostMessageA(failure, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return ownedBox(window) == nullptr; }));
    for (size_t i = 0; i < before.size(); i++)
        EXPECT_TRUE(waitUntil([&] { return areaPixels(window, areas[i]) == before[i]; })) << "area " << i;
    EXPECT_FALSE(installer.chooserOutOfView());

    CloseHandle(held);
    installer.closeAndWait(IDCANCEL);
    DeleteFileA(texture.c_str());
    DeleteFileA(plugin.c_str());
}

} // namespace
