// The pause at the start of every paint cycle: the demo installer keeps it,
// an installer whose payload holds a plug-in image paints at once; and the
// one that paints at once shows, at every step, the pixels the demo shows.
#include "app/exit_codes.h"
#include "app/installer_screen.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_window.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

struct Build {
    const char *name;
    const char *exe;  // Unix path
    bool pauses;
    DWORD leftExitCode;  // closed without installing
};

// Both carry the default pictures, template, texts and component; only the
// payload differs.
const Build demoBuild = {"demo", TARNWICK_SETUP_EXE_PATH, true, 0};
const Build pluginBuild = {"plug-in payload", WIDTHS_SETUP_EXE_PATH, false, exitUserLeft};

TEST(PaintPause, TheBuildsPayloadDecides)
{
    const Build builds[] = {demoBuild, pluginBuild,
                            {"another maker's plug-ins", PROGRESSIVE_PIXEL_SETUP_EXE_PATH, false, exitUserLeft}};
    for (const Build &build : builds) {
        ImageData image(windowsPathOf(build.exe));
        ASSERT_NE(nullptr, image.module) << build.exe;
        EXPECT_EQ(build.pauses, screenPausesBeforePaint(image.module)) << build.name;
    }
}

// The client area as the screen shows it, row by row; the folder chooser
// (a child window, whose entries depend on what was found) reads as 0.
struct Shot {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;

    COLORREF at(int x, int y) const { return pixels[(size_t)y * width + x]; }
    static Shot of(HWND window, HWND chooser)
    {
        Shot shot;
        RECT client, box;
        GetClientRect(window, &client);
        GetWindowRect(chooser, &box);
        MapWindowPoints(nullptr, window, (POINT *)&box, 2);
        shot.width = client.right;
        shot.height = client.bottom;
        HDC windowDC = GetDC(window);
        HDC memory = CreateCompatibleDC(windowDC);
        HBITMAP bitmap = CreateCompatibleBitmap(windowDC, shot.width, shot.height);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, shot.width, shot.height, windowDC, 0, 0, SRCCOPY);
        ReleaseDC(window, windowDC);
        for (int y = 0; y < shot.height; y++)
            for (int x = 0; x < shot.width; x++) {
                POINT at = {x, y};
                shot.pixels.push_back(PtInRect(&box, at) ? 0 : GetPixel(memory, x, y));
            }
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        return shot;
    }
};

// The first pixel where two shots differ, as a message; empty when none.
std::string firstDifference(const Shot &a, const Shot &b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return "sizes " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; y++)
        for (int x = 0; x < a.width; x++)
            if (a.at(x, y) != b.at(x, y)) {
                char text[96];
                snprintf(text, sizeof text, "(%d, %d): %06lx against %06lx", x, y, (unsigned long)a.at(x, y),
                         (unsigned long)b.at(x, y));
                return text;
            }
    return "";
}

// Whether the window shows the install button's picture at its place.
bool showsInstallButton(HWND window, HMODULE image)
{
    HBITMAP picture = loadShownAtOneX(image, IDB_INSTALL_BUTTON);
    BITMAP info{};
    if (!picture || !GetObjectA(picture, sizeof info, &info))
        return false;
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    HDC windowDC = GetDC(window);
    bool shown = true;
    for (int y = 0; y < info.bmHeight && shown; y++)
        for (int x = 0; x < info.bmWidth && shown; x++) {
            COLORREF want = GetPixel(memory, x, y);
            shown = want == 0xFFFFFF || GetPixel(windowDC, 375 + x, 271 + y) == want;
        }
    ReleaseDC(window, windowDC);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    return shown;
}

// What one build shows: after the start, with the pointer over the install
// button (its status line), with the button pressed, after the press was
// taken back, after a full repaint and after a repaint of a small area.
struct Steps {
    Shot started, hovered, pressed, released, repainted, partlyRepainted;
};

void mouse(HWND window, UINT message, int x, int y)
{
    SendMessageA(window, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
}

// Sent from here, UpdateWindow returns once the installer's thread has run
// the paint cycle; the WM_NULL after it has passed through its queue.
void repaint(HWND window, const RECT *area)
{
    InvalidateRect(window, area, TRUE);
    UpdateWindow(window);
    SendMessageA(window, WM_NULL, 0, 0);
}

void takeSteps(const Build &build, Steps &steps)
{
    std::string exe = windowsPathOf(build.exe);
    ImageData image(exe);
    ASSERT_NE(nullptr, image.module) << exe;
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(exe)) << build.name;
    HWND window = installer.window();
    ASSERT_TRUE(waitUntil([&] { return showsInstallButton(window, image.module); }, 60000)) << build.name;
    UpdateWindow(window);
    SendMessageA(window, WM_NULL, 0, 0);
    HWND chooser = installer.chooser();
    steps.started = Shot::of(window, chooser);

    mouse(window, WM_MOUSEMOVE, 400, 280);
    steps.hovered = Shot::of(window, chooser);
    mouse(window, WM_LBUTTONDOWN, 400, 280);
    steps.pressed = Shot::of(window, chooser);
    mouse(window, WM_MOUSEMOVE, 250, 150);  // out of the button: the press is taken back
    steps.released = Shot::of(window, chooser);
    mouse(window, WM_LBUTTONUP, 250, 150);

    repaint(window, nullptr);
    steps.repainted = Shot::of(window, chooser);
    const RECT part = {370, 262, 441, 292};  // over the install and exit buttons
    repaint(window, &part);
    steps.partlyRepainted = Shot::of(window, chooser);
    EXPECT_EQ(build.leftExitCode, installer.closeAndWait()) << build.name;
}

TEST(PaintPause, WithoutThePauseEveryStepShowsWhatTheDemoShows)
{
    Steps demo, plugin;
    ASSERT_NO_FATAL_FAILURE(takeSteps(demoBuild, demo));
    ASSERT_NO_FATAL_FAILURE(takeSteps(pluginBuild, plugin));
    struct Step {
        const char *name;
        const Shot Steps::*shot;
    } const table[] = {{"started", &Steps::started},     {"hovered", &Steps::hovered},
                       {"pressed", &Steps::pressed},     {"released", &Steps::released},
                       {"repainted", &Steps::repainted}, {"partly repainted", &Steps::partlyRepainted}};
    for (const Step &step : table)
        EXPECT_EQ("", firstDifference(demo.*step.shot, plugin.*step.shot)) << step.name;
    // Each step shows something: the steps are not all one picture.
    for (const Steps *build : {&demo, &plugin}) {
        EXPECT_NE("", firstDifference(build->started, build->hovered)) << "the status line shows";
        EXPECT_NE("", firstDifference(build->hovered, build->pressed)) << "the pressed look shows";
        EXPECT_NE("", firstDifference(build->pressed, build->released)) << "the press is taken back";
        // A repaint misses nothing and adds nothing: the screen stays as
        // the taken-back press left it.
        EXPECT_EQ("", firstDifference(build->released, build->repainted));
        EXPECT_EQ("", firstDifference(build->repainted, build->partlyRepainted));
    }
}

// The time of one paint cycle of the whole running window, seen from here.
double paintCycleMs(HWND window)
{
    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    InvalidateRect(window, nullptr, TRUE);
    QueryPerformanceCounter(&before);
    UpdateWindow(window);
    QueryPerformanceCounter(&after);
    return 1000.0 * (double)(after.QuadPart - before.QuadPart) / (double)frequency.QuadPart;
}

// The shortest of a few cycles: the machine's load only adds.
double shortestPaintCycleMs(const Build &build)
{
    std::string exe = windowsPathOf(build.exe);
    ImageData image(exe);
    InstallerDriver installer;
    if (!image.module || !installer.start(exe))
        return -1;
    HWND window = installer.window();
    if (!waitUntil([&] { return showsInstallButton(window, image.module); }, 60000))
        return -1;
    double shortest = 1e9;
    for (int i = 0; i < 5; i++)
        shortest = std::min(shortest, paintCycleMs(window));
    installer.closeAndWait();
    return shortest;
}

TEST(PaintPause, TheDemoPausesInEveryCycleAndAPluginInstallerDoesNot)
{
    double demo = shortestPaintCycleMs(demoBuild);
    double plugin = shortestPaintCycleMs(pluginBuild);
    ASSERT_GE(plugin, 0);
    EXPECT_GE(demo, SkinWindow::paintPauseMs - 5) << "the demo's cycle holds the pause";
    EXPECT_LT(plugin + SkinWindow::paintPauseMs - 10, demo) << "the plug-in installer's cycle holds none";
}

}  // namespace
