// The control base: show and the repaint latch, the shared status line, the
// inclusive point test and the bounded status text.
#include "skin_fixture.h"
#include <string>

namespace {

using ControlBase = SkinWindowTest;

// Shows its status text while the pointer moves over its area.
struct StatusControl : SkinControl {
    RECT area;
    StatusControl(SkinSurface *surface, const char *text, RECT area) : SkinControl(surface, text), area(area) {}
    int handleMouse(HWND, UINT message, WPARAM, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE)
            showStatus(hitTest(area, lParam));
        return 0;
    }
    void paint(HDC) override {}
};

TEST_F(ControlBase, BuiltEnabledVisibleAndRegistered)
{
    ProbeControl *probe = new ProbeControl(&surface, "Hello");
    EXPECT_EQ(1, probe->enabled);
    EXPECT_EQ(1, probe->visible);
    EXPECT_EQ(0, probe->repaintLatch);
    EXPECT_EQ(0, probe->statusShown);
    EXPECT_EQ(0, probe->commandId);
    EXPECT_EQ(&surface, probe->surface);
    EXPECT_STREQ(L"Hello", probe->statusText);
    EXPECT_EQ(1, surface.controlCount);
    EXPECT_EQ(probe, surface.controls[0]);
    ProbeControl *silent = new ProbeControl(&surface, nullptr);
    EXPECT_STREQ(L"", silent->statusText);
}

TEST_F(ControlBase, LongStatusTextIsCutToItsField)
{
    std::string text(200, 'x');
    ProbeControl *probe = new ProbeControl(&surface, text.c_str());
    EXPECT_EQ(std::wstring(79, L'x'), probe->statusText);
    EXPECT_EQ(1, probe->enabled) << "the field after the text is untouched";
}

TEST_F(ControlBase, HidingPaintsOnceThenLatchesUntilShown)
{
    ProbeControl *probe = new ProbeControl(&surface, "");
    probe->show(false);
    EXPECT_EQ(0, probe->visible);
    EXPECT_EQ(0, probe->enabled);
    EXPECT_EQ(1, probe->repaintLatch);
    ASSERT_EQ(1u, probe->paints.size()) << "painted once, to erase itself";
    // Outside a paint cycle: a temporary window DC with the skin's font and
    // a transparent background.
    EXPECT_TRUE(probe->paints[0].dc != nullptr);
    EXPECT_EQ(normalFont, probe->paints[0].font);
    EXPECT_EQ(TRANSPARENT, probe->paints[0].backgroundMode);

    probe->show(false);
    probe->repaint();
    EXPECT_EQ(1u, probe->paints.size());

    probe->show(true);
    EXPECT_EQ(1, probe->visible);
    EXPECT_EQ(1, probe->enabled);
    EXPECT_EQ(0, probe->repaintLatch);
    EXPECT_EQ(2u, probe->paints.size());
    probe->repaint();
    EXPECT_EQ(3u, probe->paints.size());
}

TEST_F(ControlBase, RepaintUsesTheSurfacesWindowDcWhenSet)
{
    ProbeControl *probe = new ProbeControl(&surface, "");
    HDC lent = GetDC(window);
    surface.windowDC = lent;
    probe->repaint();
    surface.windowDC = nullptr;
    ReleaseDC(window, lent);
    ASSERT_EQ(1u, probe->paints.size());
    EXPECT_EQ(lent, probe->paints[0].dc);
}

TEST_F(ControlBase, PaintCycleIgnoresTheLatch)
{
    ProbeControl *probe = new ProbeControl(&surface, "");
    probe->show(false);
    probe->visible = 1;  // written directly, as the finished look does
    paintAll();
    EXPECT_EQ(2u, probe->paints.size());
}

TEST(ControlHitTest, AllFourBoundsInclusive)
{
    const RECT r = {10, 10, 20, 20};
    struct Case {
        int x, y, inside;
    } cases[] = {
        {10, 10, 1}, {20, 20, 1}, {15, 15, 1}, {10, 20, 1}, {20, 10, 1},
        {21, 20, 0}, {20, 9, 0}, {9, 15, 0}, {15, 21, 0},
        {0xFFFF, 15, 0},  // x as an unsigned 16-bit value: no negative coordinates
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.inside, SkinControl::hitTest(r, MAKELPARAM(c.x, c.y))) << c.x << "," << c.y;
}

class StatusLine : public SkinWindowTest {
protected:
    std::vector<COLORREF> line() { return readPixels(windowPixels(), surface.statusLineRect); }
    std::string blank() { return backgroundMismatch(surface.statusLineRect); }
    int textPixels() { return countColour(windowPixels(), surface.statusLineRect, statusColour); }
    // The line as one control with this text shows it.
    std::vector<COLORREF> lineShowing(const char *text)
    {
        skin->release();
        skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
        new StatusControl(&surface, text, RECT{0, 0, 50, 50});
        route(WM_MOUSEMOVE, 10, 10);
        return line();
    }
};

TEST_F(StatusLine, ShowsTheTextInTheStatusColourAndBlanksIt)
{
    paintAll();
    StatusControl *control = new StatusControl(&surface, "Click to exit", RECT{0, 0, 50, 50});
    route(WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(1, control->statusShown);
    EXPECT_GT(textPixels(), 10);
    route(WM_MOUSEMOVE, 100, 10);
    EXPECT_EQ(0, control->statusShown);
    EXPECT_EQ("", blank());
}

TEST_F(StatusLine, TextUpToTheFirstAt)
{
    std::vector<COLORREF> plain = lineShowing("Click");
    EXPECT_EQ(plain, lineShowing("Click@here and more"));
    EXPECT_EQ(plain, lineShowing("Click@"));
    EXPECT_NE(plain, lineShowing("Click here"));

    lineShowing("@Only after the at");
    EXPECT_EQ("", blank()) << "a text that begins with '@' shows an empty line";
}

// The line is re-tiled and copied even when nothing is written on it.
TEST_F(StatusLine, LeadingAtStillClearsTheLine)
{
    HDC dc = GetDC(window);
    fillRect(dc, surface.statusLineRect, RGB(0, 0, 0));
    ReleaseDC(window, dc);
    new StatusControl(&surface, "@x", RECT{0, 0, 50, 50});
    route(WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ("", blank());
}

TEST_F(StatusLine, SameStateTwiceChangesNothing)
{
    StatusControl *control = new StatusControl(&surface, "Click to exit", RECT{0, 0, 50, 50});
    route(WM_MOUSEMOVE, 10, 10);
    HDC dc = GetDC(window);
    fillRect(dc, surface.statusLineRect, RGB(0, 0, 0));
    ReleaseDC(window, dc);
    route(WM_MOUSEMOVE, 11, 10);
    EXPECT_EQ(surface.statusLineRect.right - surface.statusLineRect.left,
              countColour(windowPixels(), RECT{surface.statusLineRect.left, 140, surface.statusLineRect.right, 141},
                          RGB(0, 0, 0)))
        << "not redrawn";
    EXPECT_EQ(1, control->statusShown);
}

TEST_F(StatusLine, TextPastTheRectangleIsNotShown)
{
    paintAll();
    new StatusControl(&surface, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", RECT{0, 0, 50, 50});
    route(WM_MOUSEMOVE, 10, 10);
    EXPECT_GT(textPixels(), 10);
    RECT right = {surface.statusLineRect.right, surface.statusLineRect.top, width, surface.statusLineRect.bottom};
    EXPECT_EQ("", backgroundMismatch(right));
}

TEST_F(StatusLine, WithoutAWindowDcOnlyTheBackBufferChanges)
{
    paintAll();
    StatusControl *control = new StatusControl(&surface, "Click to exit", RECT{0, 0, 50, 50});
    control->showStatus(1);
    EXPECT_EQ("", blank());
    EXPECT_GT(countColour(surface.backBufferDC, surface.statusLineRect, statusColour), 10);
}

TEST_F(StatusLine, ControlWithoutTextLeavesTheLineToOthers)
{
    paintAll();
    new StatusControl(&surface, "Click to exit", RECT{0, 0, 50, 50});
    StatusControl *silent = new StatusControl(&surface, "", RECT{60, 0, 100, 50});
    route(WM_MOUSEMOVE, 10, 10);
    std::vector<COLORREF> shown = line();
    EXPECT_GT(textPixels(), 10);
    silent->showStatus(1);
    silent->showStatus(0);
    EXPECT_EQ(0, silent->statusShown);
    EXPECT_EQ(shown, line());
}

// Each control keeps its own state: a later control that had shown its text
// blanks the line in the same move in which an earlier one shows its own.
TEST_F(StatusLine, TwoControlsShareTheLine)
{
    std::vector<COLORREF> firstText = lineShowing("First control");
    skin->release();
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    paintAll();
    StatusControl *first = new StatusControl(&surface, "First control", RECT{0, 0, 50, 50});
    StatusControl *second = new StatusControl(&surface, "Second", RECT{60, 0, 100, 50});

    struct Step {
        int x;
        int firstShown, secondShown;
        bool blankLine;
    } steps[] = {
        {80, 0, 1, false},  // over the second
        {10, 1, 0, true},   // the first shows, then the second blanks
        {12, 1, 0, true},   // still blank while over the first
        {55, 0, 0, true},   // over neither
        {10, 1, 0, false},  // back over the first: its text
    };
    for (const Step &s : steps) {
        route(WM_MOUSEMOVE, s.x, 10);
        EXPECT_EQ(s.firstShown, first->statusShown) << s.x;
        EXPECT_EQ(s.secondShown, second->statusShown) << s.x;
        EXPECT_EQ(s.blankLine, blank().empty()) << s.x;
    }
    EXPECT_EQ(firstText, line());
}

// The pointer leaving the window blanks the line, whoever drew it, and
// every control forgets its text: the one the pointer comes back to shows
// its own, even the earlier control that a later one would have blanked.
TEST_F(StatusLine, LeavingTheWindowBlanksTheLineForTheNextControl)
{
    paintAll();
    StatusControl *first = new StatusControl(&surface, "First control", RECT{0, 0, 50, 50});
    StatusControl *second = new StatusControl(&surface, "Second", RECT{60, 0, 100, 50});
    route(WM_MOUSEMOVE, 80, 10);
    ASSERT_EQ(1, second->statusShown);
    // Told while the pointer is still over the window (its background that
    // drags it), it is no leave: the moves there say where it is.
    POINT over = {150, 100};
    ClientToScreen(window, &over);
    ASSERT_TRUE(SetCursorPos(over.x, over.y));
    EXPECT_EQ(0, route(WM_MOUSELEAVE, 0, 0));
    EXPECT_EQ(1, second->statusShown);
    EXPECT_EQ(0, skin->routeMouse(window, WM_NCMOUSEMOVE, HTCAPTION, MAKELPARAM(over.x, over.y)));
    EXPECT_EQ(0, second->statusShown) << "a move over the background, where no control is";
    EXPECT_EQ("", blank());
    route(WM_MOUSEMOVE, 80, 10);
    ASSERT_EQ(1, second->statusShown);

    POINT away = {width + 100, height + 100};
    ClientToScreen(window, &away);
    ASSERT_TRUE(SetCursorPos(away.x, away.y));
    EXPECT_EQ(0, route(WM_MOUSELEAVE, 0, 0));
    EXPECT_EQ(0, first->statusShown);
    EXPECT_EQ(0, second->statusShown);
    EXPECT_EQ("", blank());
    route(WM_MOUSEMOVE, 10, 10);  // in again, straight onto the first
    EXPECT_EQ(1, first->statusShown);
    EXPECT_GT(textPixels(), 10);
}

// Where a drag moves the window: no enabled, visible control there.
TEST_F(ControlBase, ControlAtItsPlaceOnly)
{
    ProbeControl *probe = new ProbeControl(&surface, "");
    struct Placed : ProbeControl {
        RECT place;
        Placed(SkinSurface *surface, RECT place) : ProbeControl(surface, ""), place(place) {}
        void describe(ControlDescription &d) const override
        {
            ProbeControl::describe(d);
            d.rect = place;
        }
    };
    Placed *placed = new Placed(&surface, RECT{10, 20, 30, 40});
    struct Case {
        int x, y;
        bool found;
    } cases[] = {{10, 20, true}, {30, 40, true}, {20, 30, true}, {9, 20, false}, {31, 30, false}, {20, 41, false}};
    for (const Case &c : cases)
        EXPECT_EQ(c.found ? placed : nullptr, skin->controlAt(POINT{c.x, c.y})) << c.x << "," << c.y;
    placed->enabled = 0;
    EXPECT_EQ(nullptr, skin->controlAt(POINT{20, 30})) << "a disabled control takes no drag";
    placed->enabled = 1;
    placed->visible = 0;
    EXPECT_EQ(nullptr, skin->controlAt(POINT{20, 30})) << "nor a hidden one";
    EXPECT_EQ(nullptr, skin->controlAt(POINT{0, 0})) << probe << " has no place";
}

TEST(DimmedLook, EachByteHalfwayToTheBackground)
{
    const struct {
        unsigned char picture, background, dimmed;
    } cases[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 128}, {0, 255, 128}, {200, 100, 150}, {10, 11, 11}, {1, 0, 1}};
    for (const auto &c : cases) {
        unsigned char picture = c.picture;
        dimPixels(&picture, &c.background, 1);
        EXPECT_EQ(c.dimmed, picture) << (int)c.picture << " over " << (int)c.background;
    }
}

// A solid square at its described place.
struct SquareControl : SkinControl {
    RECT place;
    COLORREF colour;
    int mouse = 0;
    SquareControl(SkinSurface *surface, RECT place, COLORREF colour)
        : SkinControl(surface, "Square"), place(place), colour(colour)
    {
    }
    int handleMouse(HWND, UINT, WPARAM, LPARAM lParam) override
    {
        mouse++;
        return hitTest(place, lParam);
    }
    void paint(HDC dc) override
    {
        RECT drawn = {place.left, place.top, place.right + 1, place.bottom + 1};
        fillRect(dc, drawn, colour);
    }
    void describe(ControlDescription &d) const override
    {
        SkinControl::describe(d);
        d.rect = place;
    }
};

TEST_F(ControlBase, DimmedControlIsBlendedIntoTheBackgroundAndDeaf)
{
    const RECT place = {40, 30, 79, 59}, drawn = {40, 30, 80, 60};
    const COLORREF white = RGB(255, 255, 255);
    SquareControl *square = new SquareControl(&surface, place, white);
    paintAll();
    EXPECT_EQ(40 * 30, countColour(windowPixels(), drawn, white));
    EXPECT_EQ(1, route(WM_LBUTTONDOWN, 50, 40));

    square->dimmed = 1;
    paintAll();
    auto halfway = [](int x, int y) {
        COLORREF b = backgroundPixel(x, y);
        return RGB((GetRValue(b) + 256) / 2, (GetGValue(b) + 256) / 2, (GetBValue(b) + 256) / 2);
    };
    EXPECT_EQ("", firstMismatch(windowPixels(), drawn, halfway)) << "in a paint cycle";
    EXPECT_EQ("", backgroundMismatch(RECT{80, 30, 120, 60})) << "nothing beside it";
    int seen = square->mouse;
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, 50, 40));
    EXPECT_EQ(seen, square->mouse) << "a dimmed control is not offered the mouse";

    HDC dc = GetDC(window);
    fillRect(dc, drawn, RGB(0, 0, 0));
    ReleaseDC(window, dc);
    square->repaint();
    EXPECT_EQ("", firstMismatch(windowPixels(), drawn, halfway)) << "repainted outside the cycle";

    square->dimmed = 0;
    square->repaint();
    EXPECT_EQ(40 * 30, countColour(windowPixels(), drawn, white)) << "back as it was";
}

TEST_F(ControlBase, NotificationIsPostedOnlyWithACommandId)
{
    ProbeControl *probe = new ProbeControl(&surface, "");
    probe->notify(window);
    EXPECT_TRUE(takeNotifications(window).empty());
    probe->commandId = 219;
    probe->notify(window);
    EXPECT_EQ(std::vector<WPARAM>{219}, takeNotifications(window));
    static_assert(WM_SKIN_NOTIFY == 0x500, "the skin's notification message");
}

}  // namespace
