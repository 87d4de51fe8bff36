// The skin window on a real popup window: attach, paint cycle, mouse
// routing, the control table and teardown.
#include "skin_fixture.h"
#include <algorithm>

namespace {

using WindowSkin = SkinWindowTest;

TEST_F(WindowSkin, AttachMakesFontsCursorBackBufferAndBackground)
{
    ASSERT_TRUE(normalFont != nullptr);
    ASSERT_TRUE(underlineFont != nullptr);
    ASSERT_TRUE(handCursor != nullptr);
    EXPECT_EQ(window, surface.window);
    EXPECT_EQ(statusLine.left, surface.statusLineRect.left);
    EXPECT_EQ(statusLine.bottom, surface.statusLineRect.bottom);
    EXPECT_EQ(width, skin->windowRect.right);
    EXPECT_EQ(height, skin->windowRect.bottom);
    ASSERT_TRUE(surface.background != nullptr);
    EXPECT_EQ(32, surface.background->width);
    EXPECT_EQ(normalFont, GetCurrentObject(surface.backBufferDC, OBJ_FONT));
    EXPECT_EQ(TRANSPARENT, GetBkMode(surface.backBufferDC));
    BITMAP info = {};
    ASSERT_NE(0, GetObjectA(skin->backBufferBitmap, sizeof info, &info));
    EXPECT_EQ(width, info.bmWidth);
    EXPECT_EQ(height, info.bmHeight);
    EXPECT_TRUE(surface.windowDC == nullptr);
}

TEST_F(WindowSkin, SkinFontHasTheAskedFaceHeightAndUnderline)
{
    for (BYTE underline : {0, 1}) {
        HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", 13, underline);
        LOGFONTA made = {};
        ASSERT_NE(0, GetObjectA(font, sizeof made, &made));
        EXPECT_EQ(13, made.lfHeight);
        EXPECT_EQ(underline, made.lfUnderline);
        EXPECT_STREQ("MS Sans Serif", made.lfFaceName);
        EXPECT_EQ(0, made.lfWeight);
        DeleteObject(font);
    }
    LOGFONTA made = {};
    GetObjectA(underlineFont, sizeof made, &made);
    EXPECT_EQ(1, made.lfUnderline);
}

TEST_F(WindowSkin, NullStatusLineGivesAnEmptyRectangle)
{
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, nullptr);
    EXPECT_TRUE(IsRectEmpty(&surface.statusLineRect));
    EXPECT_EQ(0, surface.statusLineRect.left);
    EXPECT_EQ(0, surface.statusLineRect.right);
}

// Attaching again keeps the process's fonts and cursor and replaces the back
// buffer and background, releasing the old ones.
TEST_F(WindowSkin, SecondAttachReplacesBackBufferAndBackground)
{
    HFONT font = normalFont, underline = underlineFont;
    HCURSOR cursor = handCursor;
    HDC oldBuffer = surface.backBufferDC;
    HBITMAP oldBitmap = skin->backBufferBitmap;
    int slot = bitmapCache.findId(ART_BACKGROUND);
    ASSERT_GE(slot, 0);
    ASSERT_EQ(1, bitmapCache.counts[slot]);

    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    EXPECT_EQ(font, normalFont);
    EXPECT_EQ(underline, underlineFont);
    EXPECT_EQ(cursor, handCursor);
    EXPECT_EQ(1, bitmapCache.counts[bitmapCache.findId(ART_BACKGROUND)]) << "the first background was released";
    EXPECT_EQ(0u, GetObjectType(oldBuffer));
    EXPECT_EQ(0u, GetObjectType(oldBitmap));
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(surface.backBufferDC));

    paintAll();
    RECT all = {0, 0, width, height};
    EXPECT_EQ("", backgroundMismatch(all));
}

TEST_F(WindowSkin, AttachUsesTheLentWindowDcForTheBackground)
{
    HDC lent = GetDC(window);
    surface.windowDC = lent;
    skin->attach(window, ART_TILE, ART_HAND_CURSOR, &statusLine);
    EXPECT_EQ(lent, surface.windowDC) << "a lent DC stays the owner's";
    EXPECT_EQ(50, surface.background->width);
    surface.windowDC = nullptr;
    ReleaseDC(window, lent);
}

TEST_F(WindowSkin, PaintCycleTilesTheBackgroundAndPaintsVisibleControls)
{
    ProbeControl *shown = new ProbeControl(&surface, "");
    ProbeControl *hidden = new ProbeControl(&surface, "");
    hidden->visible = 0;
    HDC dc = GetDC(window);
    fillRect(dc, RECT{0, 0, width, height}, RGB(0, 0, 0));
    ReleaseDC(window, dc);

    LARGE_INTEGER frequency, before, after;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&before);
    paintAll();
    QueryPerformanceCounter(&after);
    EXPECT_GE((after.QuadPart - before.QuadPart) * 1000 / frequency.QuadPart, 50) << "each cycle begins with a pause";

    EXPECT_EQ("", backgroundMismatch(RECT{0, 0, width, height}));
    ASSERT_EQ(1u, shown->paints.size());
    EXPECT_TRUE(shown->paints[0].dc != nullptr);
    EXPECT_TRUE(hidden->paints.empty()) << "a hidden control is not painted";
    EXPECT_TRUE(surface.windowDC == nullptr);
}

// A skin told not to pause paints the same: the background and every
// visible control, in a cycle shorter by about the pause.
TEST_F(WindowSkin, PaintCycleWithoutThePausePaintsTheSame)
{
    ProbeControl *shown = new ProbeControl(&surface, "");
    EXPECT_TRUE(skin->pausesBeforePaint) << "a skin pauses unless told otherwise";
    auto shortestCycleMs = [&] {
        LARGE_INTEGER frequency, before, after;
        QueryPerformanceFrequency(&frequency);
        double shortest = 1e9;
        for (int i = 0; i < 3; i++) {
            HDC dc = GetDC(window);
            fillRect(dc, RECT{0, 0, width, height}, RGB(0, 0, 0));
            ReleaseDC(window, dc);
            QueryPerformanceCounter(&before);
            paintAll();
            QueryPerformanceCounter(&after);
            shortest = std::min(shortest, 1000.0 * (after.QuadPart - before.QuadPart) / frequency.QuadPart);
            EXPECT_EQ("", backgroundMismatch(RECT{0, 0, width, height}));
        }
        return shortest;
    };
    double pausing = shortestCycleMs();
    skin->pausesBeforePaint = false;
    double plain = shortestCycleMs();
    EXPECT_EQ(6u, shown->paints.size()) << "every cycle paints the control";
    EXPECT_GE(pausing, SkinWindow::paintPauseMs - 5);
    EXPECT_LT(plain + SkinWindow::paintPauseMs - 10, pausing) << "no pause";
    EXPECT_TRUE(surface.windowDC == nullptr);
}

TEST_F(WindowSkin, PartialRepaintTilesOnlyTheInvalidAreaButPaintsEveryControl)
{
    ProbeControl *control = new ProbeControl(&surface, "");
    paintAll();
    HDC dc = GetDC(window);
    fillRect(dc, RECT{0, 0, width, height}, RGB(0, 0, 0));
    ReleaseDC(window, dc);

    RECT part = {45, 37, 101, 70};
    InvalidateRect(window, &part, FALSE);
    UpdateWindow(window);
    EXPECT_EQ("", backgroundMismatch(part));
    EXPECT_EQ("", firstMismatch(windowPixels(), RECT{0, 0, width, height}, [&](int x, int y) {
                  bool inside = x >= part.left && x < part.right && y >= part.top && y < part.bottom;
                  return inside ? backgroundPixel(x, y) : RGB(0, 0, 0);
              }));
    EXPECT_EQ(2u, control->paints.size());
}

// Two areas far apart: the cycle paints them and nothing between them,
// where a child window may lie that is not repainted after it.
TEST_F(WindowSkin, RepaintOfTwoAreasLeavesWhatLiesBetweenThem)
{
    paintAll();
    HDC dc = GetDC(window);
    fillRect(dc, RECT{0, 0, width, height}, RGB(0, 0, 0));
    ReleaseDC(window, dc);

    const RECT first = {10, 12, 40, 30}, second = {180, 100, 230, 120};
    InvalidateRect(window, &first, FALSE);
    InvalidateRect(window, &second, FALSE);
    UpdateWindow(window);
    EXPECT_EQ("", backgroundMismatch(first));
    EXPECT_EQ("", backgroundMismatch(second));
    EXPECT_EQ("", firstMismatch(windowPixels(), RECT{0, 0, width, height}, [&](int x, int y) {
                  POINT at = {x, y};
                  return PtInRect(&first, at) || PtInRect(&second, at) ? backgroundPixel(x, y) : RGB(0, 0, 0);
              }));
}

TEST_F(WindowSkin, DrawTextDrawsOnlyDuringAPaintCycle)
{
    const RECT textArea = {8, 8, 120, 30};
    paintAll();
    std::vector<COLORREF> plain = readPixels(windowPixels(), textArea);

    skin->drawText(8, 8, L"MMMM WWWW");
    EXPECT_EQ(plain, readPixels(windowPixels(), textArea)) << "no window DC outside a cycle";

    paintText = L"MMMM WWWW";
    paintAll();
    EXPECT_GT(countColour(windowPixels(), textArea, RGB(0, 0, 0)), 20) << "black text in the cycle";
    EXPECT_TRUE(surface.windowDC == nullptr);
}

TEST(ProgressBar, FillFollowsThePercent)
{
    const struct {
        int inner, percent, filled;
    } cases[] = {{100, 0, 0}, {100, 1, 1}, {100, 50, 50}, {100, 100, 100}, {100, 150, 100}, {100, -5, 0},
                 {331, 99, 327}, {0, 50, 0}, {-4, 50, 0}, {7, 50, 3}};
    for (const auto &c : cases)
        EXPECT_EQ(c.filled, progressFillWidth(c.inner, c.percent)) << c.inner << " at " << c.percent;
}

// The filled part inside the frame and gap, from the left, or right to left
// from the right; as wide either way.
TEST(ProgressBar, FillsFromWhereTheScreenReads)
{
    const RECT bar = {20, 110, 124, 118};  // inner 100 x 4
    const struct {
        int percent;
        bool fromRight;
        RECT filled;
    } cases[] = {{0, false, {22, 112, 22, 116}},   {0, true, {122, 112, 122, 116}}, {30, false, {22, 112, 52, 116}},
                 {30, true, {92, 112, 122, 116}},  {100, true, {22, 112, 122, 116}}, {150, false, {22, 112, 122, 116}}};
    for (const auto &c : cases) {
        RECT filled = progressFillRect(bar, c.percent, c.fromRight);
        EXPECT_TRUE(EqualRect(&c.filled, &filled))
            << c.percent << (c.fromRight ? " from the right: " : ": ") << filled.left << "," << filled.top << " "
            << filled.right << "," << filled.bottom;
    }
}

TEST_F(WindowSkin, ProgressBarIsFramedFilledAndErased)
{
    paintAll();
    const RECT bar = {20, 110, 124, 118};  // inner 100 x 4
    const int inset = SkinWindow::progressBarInset;
    const RECT inner = {bar.left + inset, bar.top + inset, bar.right - inset, bar.bottom - inset};
    const int innerArea = (inner.right - inner.left) * (inner.bottom - inner.top);
    const int frame = 2 * (bar.right - bar.left) + 2 * (bar.bottom - bar.top - 2);
    skin->drawProgressBar(bar, 0);
    EXPECT_EQ(frame, countColour(windowPixels(), bar, statusColour));
    skin->drawProgressBar(bar, 40);
    EXPECT_EQ(frame + innerArea * 40 / 100, countColour(windowPixels(), bar, statusColour));
    EXPECT_EQ(innerArea * 40 / 100,
              countColour(windowPixels(), RECT{inner.left, inner.top, inner.left + 40, inner.bottom}, statusColour))
        << "filled from the left";
    skin->drawProgressBar(bar, 100);
    EXPECT_EQ(frame + innerArea, countColour(windowPixels(), bar, statusColour));
    skin->drawProgressBar(bar, -1);
    EXPECT_EQ("", backgroundMismatch(bar)) << "gone";
}

TEST_F(WindowSkin, OnlyMouseMessagesAreRouted)
{
    ProbeControl *probe = new ProbeControl(&surface, "");
    struct Case {
        UINT message;
        bool offered;
    } cases[] = {
        {0x1FF, false}, {WM_MOUSEMOVE, true}, {WM_LBUTTONDOWN, true}, {WM_LBUTTONUP, true},
        {WM_RBUTTONDOWN, true}, {WM_MBUTTONDBLCLK, true}, {0x20A, false}, {WM_PAINT, false},
        {0x10200, true},  // the number counts as 16 bits
        {0x10000, false},
    };
    for (const Case &c : cases) {
        probe->calls.clear();
        EXPECT_EQ(0, route(c.message, 5, 5)) << std::hex << c.message;
        ASSERT_EQ(c.offered ? 1u : 0u, probe->calls.size()) << std::hex << c.message;
        if (c.offered) {
            EXPECT_EQ(c.message, probe->calls[0].message);
            EXPECT_TRUE(probe->calls[0].windowDC != nullptr) << "controls draw on the routing DC";
        }
        EXPECT_TRUE(surface.windowDC == nullptr) << std::hex << c.message;
    }
}

TEST_F(WindowSkin, RoutingStopsAtTheFirstControlThatTakesIt)
{
    struct Case {
        std::vector<int> enabled, takes;
        int result;
        std::vector<size_t> calls;
    } cases[] = {
        {{1, 1, 1}, {0, 1, 1}, 1, {1, 1, 0}},  // creation order decides
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 0, 0}},
        {{0, 1, 1}, {1, 1, 1}, 1, {0, 1, 0}},  // disabled controls are skipped
        {{1, 0, 1}, {0, 1, 0}, 0, {1, 0, 1}},
        {{1, 1, 1}, {0, 0, 0}, 0, {1, 1, 1}},
    };
    for (const Case &c : cases) {
        skin->release();
        std::vector<ProbeControl *> probes;
        for (size_t i = 0; i < 3; i++) {
            probes.push_back(new ProbeControl(&surface, "", c.takes[i]));
            probes.back()->enabled = c.enabled[i];
        }
        EXPECT_EQ(c.result, route(WM_LBUTTONDOWN, 3, 3));
        for (size_t i = 0; i < 3; i++)
            EXPECT_EQ(c.calls[i], probes[i]->calls.size()) << i;
    }
}

TEST_F(WindowSkin, HiddenButEnabledControlStillTakesMouseMessages)
{
    ProbeControl *probe = new ProbeControl(&surface, "", 1);
    probe->visible = 0;
    EXPECT_EQ(1, route(WM_MOUSEMOVE, 10, 10));
    EXPECT_EQ(1u, probe->calls.size());
}

TEST_F(WindowSkin, NoControlsNoRouting)
{
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, 10, 10));
    surface.controlCount = -1;
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, 10, 10));
    surface.controlCount = 0;
}

// The 151st control is refused: the table and the fields after it stay as
// they were, and the control is left to whoever built it.
TEST_F(WindowSkin, ControlTableHoldsAtMost150)
{
    int destroyed = 0;
    RECT line = surface.statusLineRect;
    std::vector<ProbeControl *> kept;
    for (int i = 0; i < SkinSurface::controlCapacity; i++) {
        kept.push_back(new ProbeControl(&surface, "", 0, &destroyed));
        EXPECT_EQ(1, kept.back()->registered);
    }
    ProbeControl *refused = new ProbeControl(&surface, "", 1, &destroyed);
    EXPECT_EQ(0, refused->registered);
    EXPECT_EQ(SkinSurface::controlCapacity, surface.controlCount);
    EXPECT_EQ(kept.back(), surface.controls[SkinSurface::controlCapacity - 1]);
    EXPECT_TRUE(EqualRect(&line, &surface.statusLineRect));

    EXPECT_EQ(0, route(WM_LBUTTONDOWN, 1, 1)) << "a refused control is not routed to";
    EXPECT_TRUE(refused->calls.empty());
    EXPECT_EQ(1u, kept.back()->calls.size());

    skin->release();
    EXPECT_EQ(SkinSurface::controlCapacity, destroyed);
    delete refused;
    EXPECT_EQ(SkinSurface::controlCapacity + 1, destroyed);
}

// The program's shutdown releases the skin and then deletes it, which
// releases it again: everything goes exactly once.
TEST_F(WindowSkin, ReleaseThenDeleteFreesEverythingOnce)
{
    int destroyed = 0;
    new ProbeControl(&surface, "", 0, &destroyed);
    new ProbeControl(&surface, "", 0, &destroyed);
    HDC buffer = surface.backBufferDC;
    skin->release();
    EXPECT_EQ(2, destroyed);
    EXPECT_EQ(0, surface.controlCount);
    EXPECT_TRUE(surface.background == nullptr);
    EXPECT_TRUE(surface.backBufferDC == nullptr);
    EXPECT_EQ(0u, GetObjectType(buffer));
    EXPECT_EQ(-1, bitmapCache.findId(ART_BACKGROUND));
    delete skin;
    skin = nullptr;
    EXPECT_EQ(2, destroyed);
}

TEST_F(WindowSkin, ConstructorResetsTheSurface)
{
    SkinSurface other;
    other.controlCount = 7;
    other.windowDC = (HDC)1;
    other.backBufferDC = (HDC)1;
    other.background = (SkinBitmap *)1;
    {
        SkinWindow second(&other, testInstance());
        EXPECT_EQ(testInstance(), other.instance);
        EXPECT_EQ(0, other.controlCount);
        EXPECT_TRUE(other.windowDC == nullptr);
        EXPECT_TRUE(other.backBufferDC == nullptr);
        EXPECT_TRUE(other.background == nullptr);
        EXPECT_TRUE(second.backBufferBitmap == nullptr);
    }
}

}  // namespace
