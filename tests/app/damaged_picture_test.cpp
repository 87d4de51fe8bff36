// Installers whose packed pictures were damaged after the build had checked
// them (damage_picture.py: a flipped bit, a cut stream, a wrong declared
// size, or another set's picture in a set's place). The screen is drawn from
// the next carried set whose pictures can all be had, at its size; with no
// background at all the installer shows its damage box, in the user's
// language, and ends: 0 for the plain installer, 1603 for a deployable one.
// The DamagedPictures cases run at 96 DPI in the suite's prefix; those of
// DamagedPicturesAt192Dpi in a prefix of 192 DPI (damaged_picture_dpi_test.sh).
#include "app/installer_texts.h"
#include "base/maker_identity.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>

namespace {

std::string installerPath(const char *name)
{
    return windowsPathOf(std::string(DAMAGED_DIR) + "/" + name + ".exe");
}

// The installer's image, for its own pictures as the skin makes them.
struct Image {
    HMODULE module;
    explicit Image(const char *name)
        : module(LoadLibraryExA(installerPath(name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
    {
    }
    ~Image()
    {
        if (module)
            FreeLibrary(module);
    }
};

// Pixels 0x00RRGGBB, top row first.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> at;
    uint32_t operator()(int x, int y) const { return at[(size_t)y * width + x]; }
};

Pixels pixelsOf(HDC dc, HBITMAP bitmap, int width, int height)
{
    Pixels p;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    p.at.assign((size_t)width * height, 0);
    if (GetDIBits(dc, bitmap, 0, height, p.at.data(), &info, DIB_RGB_COLORS) == height) {
        p.width = width;
        p.height = height;
    }
    for (uint32_t &pixel : p.at)
        pixel &= 0xFFFFFF;
    return p;
}

// A button's, and the background's, as the English screen shows them there.
Pixels pictureOf(HMODULE image, unsigned id, PictureChoice choice)
{
    auto load = [&](unsigned picture) { return loadPictureOfSet(image, picture, choice.set, choice.percent); };
    int button = buttonOfId(id);
    HBITMAP bitmap = button < 0 ? load(id) : buttonAsShown(image, button, choice.set, choice.percent, L"", load);
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return Pixels();
    // The background with the panel's subtitle as the English screen draws it.
    if (id == IDB_BACKGROUND) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ kept = SelectObject(dc, bitmap);
        drawSubtitleAsShown(dc, image, choice.set, choice.percent, L"");
        SelectObject(dc, kept);
        DeleteDC(dc);
    }
    HDC screen = GetDC(nullptr);
    Pixels p = pixelsOf(screen, bitmap, info.bmWidth, info.bmHeight);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);
    return p;
}

Pixels clientPixels(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HDC copy = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(copy, old);
    Pixels p = pixelsOf(copy, bitmap, client.right, client.bottom);
    DeleteDC(copy);
    DeleteObject(bitmap);
    ReleaseDC(window, dc);
    return p;
}

// The picture's pixels (its columns [0, columns), all of them when 0) that
// the window shows otherwise at (x, y); keyed, its white is left out.
int differing(const Pixels &window, const Pixels &picture, int x, int y, bool keyed, int columns = 0, int rows = 0)
{
    if (!columns || columns > picture.width)
        columns = picture.width;
    if (!rows || rows > picture.height)
        rows = picture.height;
    int count = 0;
    for (int row = 0; row < rows; row++)
        for (int column = 0; column < columns; column++) {
            uint32_t want = picture(column, row);
            if (keyed && want == 0xFFFFFF)
                continue;
            int wx = x + column, wy = y + row;
            if (wx >= window.width || wy >= window.height || window(wx, wy) != want)
                count++;
        }
    return count;
}

SIZE clientSize(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    SIZE size = {client.right, client.bottom};
    return size;
}

// The screen drawn from the choice's set at its scale: the client area is
// the background's size there, and the background, Install and Exit (unless
// `buttons` is false) are that set's pictures at their places of the layout
// at that scale. The painting follows the showing and the sizing: each is
// waited for.
void expectScreenOf(HWND window, HMODULE image, PictureChoice drawn, SIZE size, const std::string &what,
                    bool buttons = true)
{
    auto s = [&](int n) { return (n * drawn.percent + 50) / 100; };
    std::string from = what + ": from the " + std::to_string(drawn.set) + "% set at " +
                       std::to_string(drawn.percent) + "%";
    Pixels background = pictureOf(image, IDB_BACKGROUND, drawn);
    Pixels install = pictureOf(image, IDB_INSTALL_BUTTON, drawn);
    Pixels exit = pictureOf(image, IDB_EXIT_BUTTON, drawn);
    ASSERT_EQ(size.cx, background.width) << from;
    ASSERT_EQ(size.cy, background.height) << from;
    ASSERT_TRUE(!buttons || (install.width > 0 && exit.width > 0)) << from;
    bool sized = waitUntil([&] {
        SIZE client = clientSize(window);
        return client.cx == size.cx && client.cy == size.cy;
    }, 10000);
    SIZE client = clientSize(window);
    EXPECT_TRUE(sized) << from << ": the client area is " << client.cx << " x " << client.cy << ", not " << size.cx
                       << " x " << size.cy;
    if (!sized)
        return;
    // Left of the check box and the link, above the prompt: background alone.
    int w = size.cx, h = size.cy, plainWidth = s(290), plainHeight = h - s(90);
    POINT installAt = {w - s(125), h - s(21)}, exitAt = {w - s(63), h - s(21)};
    Pixels shown;
    auto drawnRight = [&] {
        shown = clientPixels(window);
        return differing(shown, background, 0, 0, false, plainWidth, plainHeight) == 0 &&
               (!buttons || (differing(shown, install, installAt.x, installAt.y, true) == 0 &&
                             differing(shown, exit, exitAt.x, exitAt.y, true) == 0));
    };
    waitUntil(drawnRight, 10000);
    EXPECT_EQ(0, differing(shown, background, 0, 0, false, plainWidth, plainHeight)) << from << ": the background";
    if (!buttons)
        return;
    EXPECT_EQ(0, differing(shown, install, installAt.x, installAt.y, true)) << from << ": Install";
    EXPECT_EQ(0, differing(shown, exit, exitAt.x, exitAt.y, true)) << from << ": Exit";
}

// A window of the installer's thread that is shown: its message box (the one
// with the box's text, id 0xFFFF) or its screen (the folder chooser).
struct ThreadWindows {
    HWND box = nullptr;
    bool screen = false;
    std::wstring title, text;
};

BOOL CALLBACK lookAt(HWND window, LPARAM seen)
{
    ThreadWindows &windows = *(ThreadWindows *)seen;
    if (!IsWindowVisible(window))
        return TRUE;
    if (GetDlgItem(window, IDC_FOLDER_CHOOSER))
        windows.screen = true;
    if (HWND text = GetDlgItem(window, 0xFFFF)) {
        wchar_t buffer[400] = L"";
        GetWindowTextW(window, buffer, 400);
        windows.title = buffer;
        buffer[0] = 0;
        GetWindowTextW(text, buffer, 400);
        windows.text = buffer;
        windows.box = window;
    }
    return TRUE;
}

ThreadWindows windowsOf(const StartedProgram &program)
{
    ThreadWindows seen;
    EnumThreadWindows(program.info.dwThreadId, lookAt, (LPARAM)&seen);
    return seen;
}

// The damage box's text in the language the test runs under (the locale
// CTest names; none: English).
std::wstring damageText()
{
    if (environmentText("TARNWICK_WINE_LOCALE") == "de_DE.UTF-8")
        return wideOf("Dieses Setup ist beschädigt: Bitte laden Sie es erneut herunter und starten Sie die neue "
                      "Kopie.");
    return L"This installer is damaged: please download it again, and run the new copy.";
}

// The title the installer gives its boxes: its carried language for the
// user's, as the installer chooses it.
std::wstring titleOf(const char *installer)
{
    static InstallerTexts texts;
    HMODULE module = LoadLibraryExA(installerPath(installer).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    loadInstallerTexts(texts, module, GetUserDefaultUILanguage());
    if (module)
        FreeLibrary(module);
    return texts.title;
}

// No background of any carried set can be had.
TEST(DamagedPictures, NoBackgroundShowsTheDamageBoxAndEnds)
{
    const struct {
        const char *installer;
        const char *arguments;
        unsigned exitCode;
    } cases[] = {
        {"FirstScaleFlipped", "", 0},
        {"FirstScaleCut", "", 0},
        {"FirstScaleWrongSize", "", 0},
        {"EveryScaleNoBackground", "", 0},
        {"DeployableFlipped", "", ERROR_INSTALL_FAILURE},
    };
    for (auto &c : cases) {
        StartedProgram program;
        DWORD start = GetTickCount();
        ASSERT_TRUE(startProgram(program, installerPath(c.installer), c.arguments)) << c.installer;
        ThreadWindows seen;
        ASSERT_TRUE(waitUntil([&] {
            seen = windowsOf(program);
            return seen.box || seen.screen;
        }, 30000)) << c.installer << ": neither a box nor a screen";
        printf("%s: the damage box %lu ms after start\n", c.installer, (unsigned long)(GetTickCount() - start));
        EXPECT_FALSE(seen.screen) << c.installer;
        ASSERT_TRUE(seen.box) << c.installer;
        EXPECT_EQ(titleOf(c.installer), seen.title) << c.installer;
        EXPECT_EQ(damageText(), seen.text) << c.installer;
        PostMessageW(seen.box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(c.exitCode, program.waitExit(30000)) << c.installer;
    }
}

// Asked for no boxes, a deployable installer says nothing, and fails.
TEST(DamagedPictures, DeployableAskedForNoBoxesEndsWithFailure)
{
    StartedProgram program;
    ASSERT_TRUE(startProgram(program, installerPath("DeployableFlipped"), "/SUPPRESSMSGBOXES"));
    bool shown = false;
    ASSERT_TRUE(waitUntil([&] {
        ThreadWindows seen = windowsOf(program);
        shown = shown || seen.box || seen.screen;
        return program.waitExit(0) != STILL_ACTIVE;
    }, 30000));
    EXPECT_FALSE(shown);
    EXPECT_EQ((DWORD)ERROR_INSTALL_FAILURE, program.waitExit(0));
}

// What the skin refuses of each damage, and what it still has: the damages
// are real, and the sets beside them whole.
TEST(DamagedPictures, DamagedSetIsRefusedAndTheOthersKept)
{
    const struct {
        const char *installer;
        unsigned id;
        PictureChoice refused, kept;
    } cases[] = {
        {"TwoScalesDoubleFlipped", IDB_BACKGROUND, {200, 200}, {100, 100}},
        {"TwoScalesDoubleCut", IDB_BACKGROUND, {200, 200}, {100, 100}},
        {"TwoScalesDoubleWrongSize", IDB_BACKGROUND, {200, 200}, {100, 100}},
        {"TwoScalesDoubleOther", IDB_BACKGROUND, {200, 200}, {100, 100}},
        {"TwoScalesDoubleOther", IDB_BACKGROUND, {200, 125}, {100, 100}},
        {"EveryScaleDoubleFlipped", IDB_BACKGROUND, {200, 200}, {250, 200}},
        {"EveryScaleDoubleExitCut", IDB_EXIT_BUTTON, {200, 200}, {250, 200}},
        {"EveryScaleFirstFlipped", IDB_BACKGROUND, {100, 100}, {125, 100}},
    };
    for (auto &c : cases) {
        Image image(c.installer);
        ASSERT_TRUE(image.module) << c.installer;
        HBITMAP refused = loadPictureOfSet(image.module, c.id, c.refused.set, c.refused.percent);
        HBITMAP kept = loadPictureOfSet(image.module, c.id, c.kept.set, c.kept.percent);
        EXPECT_EQ(nullptr, refused) << c.installer << ": " << c.refused.set << "% set at " << c.refused.percent << "%";
        EXPECT_NE(nullptr, kept) << c.installer << ": " << c.kept.set << "% set at " << c.kept.percent << "%";
        if (refused)
            DeleteObject(refused);
        if (kept)
            DeleteObject(kept);
    }
    // Another set's picture decodes well: it is refused for its size alone.
    Image other("TwoScalesDoubleOther");
    HBITMAP decoded = loadSkinPicture(other.module, SCALED_PICTURE_ID(IDB_BACKGROUND, 200));
    EXPECT_NE(nullptr, decoded);
    if (decoded)
        DeleteObject(decoded);

    // A hold takes a set only when each of its pictures can be had, and
    // tells whether the background could.
    const unsigned ids[] = {IDB_BACKGROUND, IDB_EXIT_BUTTON, IDB_INSTALL_BUTTON};
    Image exitCut("EveryScaleDoubleExitCut");
    PictureSetHold hold;
    EXPECT_FALSE(hold.take(exitCut.module, nullptr, ids, 3, {200, 200}));
    EXPECT_TRUE(hold.has(0));
    EXPECT_FALSE(hold.has(1));
    EXPECT_TRUE(hold.take(exitCut.module, nullptr, ids, 3, {250, 200}));
    EXPECT_TRUE(hold.has(0) && hold.has(1) && hold.has(2));
    Image noBackground("EveryScaleNoBackground");
    for (PictureChoice choice : {PictureChoice{100, 100}, PictureChoice{250, 100}, PictureChoice{150, 150}}) {
        EXPECT_FALSE(hold.take(noBackground.module, nullptr, ids, 3, choice)) << choice.set;
        EXPECT_FALSE(hold.has(0)) << choice.set;
    }
}

struct ScreenCase {
    const char *installer;
    PictureChoice drawn;
    SIZE size;
};

void expectScreens(const ScreenCase *cases, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        const ScreenCase &c = cases[i];
        Image image(c.installer);
        ASSERT_TRUE(image.module) << c.installer;
        InstallerDriver installer;
        DWORD start = GetTickCount();
        ASSERT_TRUE(installer.start(installerPath(c.installer))) << c.installer << ": no window";
        printf("%s: the window %lu ms after start\n", c.installer, (unsigned long)(GetTickCount() - start));
        expectScreenOf(installer.window(), image.module, c.drawn, c.size, c.installer);
        EXPECT_EQ(0u, installer.closeAndWait()) << c.installer;
    }
}

// At 96 DPI: a damaged 1x set gives way to the next larger one made smaller;
// a damaged button leaves the background, as it always did.
TEST(DamagedPictures, ScreenIsTheSetThatLoads)
{
    const ScreenCase cases[] = {
        {"FirstScaleWhole", {100, 100}, {500, 292}},
        {"EveryScaleFirstFlipped", {125, 100}, {500, 292}},
        {"EveryScaleFirstWrongSize", {125, 100}, {500, 292}},
    };
    expectScreens(cases, sizeof cases / sizeof *cases);
}

TEST(DamagedPictures, DamagedButtonLeavesTheBackground)
{
    Image image("FirstScaleExitFlipped");
    ASSERT_TRUE(image.module);
    HBITMAP exit = loadSkinPicture(image.module, IDB_EXIT_BUTTON);
    EXPECT_EQ(nullptr, exit) << "the 1x Exit is damaged";
    if (exit)
        DeleteObject(exit);
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(installerPath("FirstScaleExitFlipped")));
    expectScreenOf(installer.window(), image.module, {100, 100}, {500, 292}, "FirstScaleExitFlipped", false);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Told that the DPI became 192, the window takes the next set that loads at
// 200 %, at that set's size, and never a window without a background.
TEST(DamagedPictures, DpiChangeFallsBackToTheSetThatLoads)
{
    const struct {
        const char *installer;
        PictureChoice drawn;
        SIZE size;
    } cases[] = {
        {"EveryScaleDoubleFlipped", {250, 200}, {1000, 584}},
        {"EveryScaleDoubleOther", {250, 200}, {1000, 584}},
        {"EveryScaleDoubleExitCut", {250, 200}, {1000, 584}},
        {"TwoScalesDoubleCut", {100, 100}, {500, 292}},
        {"TwoScalesDoubleWrongSize", {100, 100}, {500, 292}},
    };
    for (auto &c : cases) {
        Image image(c.installer);
        ASSERT_TRUE(image.module) << c.installer;
        InstallerDriver installer;
        ASSERT_TRUE(installer.start(installerPath(c.installer))) << c.installer;
        HWND window = installer.window();
        expectScreenOf(window, image.module, {100, 100}, {500, 292}, std::string(c.installer) + " at 96 DPI");

        // The suggested rectangle lies in the installer's memory, as the
        // system's would; at the screen's corner, so that all of the larger
        // window stays on the screen and can be read.
        RECT frame;
        GetWindowRect(window, &frame);
        RECT suggested = {0, 0, 2 * (frame.right - frame.left), 2 * (frame.bottom - frame.top)};
        HANDLE process = installer.program().info.hProcess;
        void *there = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        ASSERT_TRUE(there && WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr));
        SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(192, 192), (LPARAM)there);
        expectScreenOf(window, image.module, c.drawn, c.size, std::string(c.installer) + " told of 192 DPI");
        EXPECT_EQ(0u, installer.closeAndWait()) << c.installer;
    }
}

// Started at 192 DPI (200 %): the 2x set's place is taken by the next larger
// set made smaller, else by the next smaller set at its own scale.
TEST(DamagedPicturesAt192Dpi, ScreenIsTheSetThatLoads)
{
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(192, dpi) << "the prefix's DPI";
    const ScreenCase cases[] = {
        {"TwoScalesWhole", {200, 200}, {1000, 584}},
        {"TwoScalesDoubleFlipped", {100, 100}, {500, 292}},
        {"TwoScalesDoubleCut", {100, 100}, {500, 292}},
        {"TwoScalesDoubleWrongSize", {100, 100}, {500, 292}},
        {"TwoScalesDoubleOther", {100, 100}, {500, 292}},
        {"EveryScaleDoubleFlipped", {250, 200}, {1000, 584}},
        {"EveryScaleDoubleExitCut", {250, 200}, {1000, 584}},
        {"EveryScaleTopTwoCut", {150, 150}, {750, 438}},
    };
    expectScreens(cases, sizeof cases / sizeof *cases);
}

} // namespace
