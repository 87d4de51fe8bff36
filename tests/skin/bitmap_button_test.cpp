// The bitmap button on a real window: its looks, its state table and the
// notifications it posts.
#include "skin_fixture.h"
#include "skin/bitmap_button.h"
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

const int originX = 100, originY = 50;
const int insideX = 130, insideY = 60;
const int outsideX = 20, outsideY = 20;

class ButtonTest : public SkinWindowTest {
protected:
    BitmapButton *button = nullptr;

    void SetUp() override
    {
        SkinWindowTest::SetUp();
        button = makeButton(ART_BUTTON, ART_BUTTON, 219);
        paintAll();
    }
    BitmapButton *makeButton(unsigned normalId, unsigned pressedId, int commandId, const char *caption = nullptr,
                             const RECT *captionRect = nullptr)
    {
        RECT origin;
        return new BitmapButton(&surface, makeRect(&origin, originX, originY, 0, 0), normalId, pressedId, commandId,
                                "Click to begin the installation", caption, captionRect);
    }
    // The window over the button's rectangle: the picture at (x0, y0) over
    // the background, its white pixels transparent.
    std::string lookMismatch(HDC dc, int x0, int y0, COLORREF (*picture)(int, int))
    {
        return firstMismatch(dc, button->buttonRect, [&](int x, int y) {
            int px = x - x0, py = y - y0;
            if (px >= 0 && px < 60 && py >= 0 && py < 19 && !buttonBorder(px, py))
                return picture(px, py);
            return backgroundPixel(x, y);
        });
    }
    // Where the window differs from the picture's look at (x0, y0): the
    // ink of a word over it.
    RECT inkBox(int x0, int y0, int &count)
    {
        HDC dc = windowPixels();
        RECT box = {10000, 10000, -1, -1};
        count = 0;
        const RECT &r = button->buttonRect;
        for (int y = r.top; y < r.bottom; y++)
            for (int x = r.left; x < r.right; x++) {
                int px = x - x0, py = y - y0;
                bool onPicture = px >= 0 && px < 60 && py >= 0 && py < 19 && !buttonBorder(px, py);
                if (GetPixel(dc, x, y) != (onPicture ? buttonPixel(px, py) : backgroundPixel(x, y))) {
                    count++;
                    box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                           std::max<LONG>(box.bottom, y)};
                }
            }
        return box;
    }
    std::string normalMismatch() { return lookMismatch(windowPixels(), originX, originY, buttonPixel); }
    std::string pressedMismatch() { return lookMismatch(windowPixels(), originX + 1, originY + 1, buttonPixel); }
};

TEST_F(ButtonTest, EqualIdsShareOneBitmapAndGrowTheRectangleByOne)
{
    EXPECT_EQ(1, button->pressedOffset);
    EXPECT_EQ(originX, button->drawX);
    EXPECT_EQ(originY, button->drawY);
    EXPECT_EQ(originX, button->buttonRect.left);
    EXPECT_EQ(originY, button->buttonRect.top);
    EXPECT_EQ(originX + 61, button->buttonRect.right);
    EXPECT_EQ(originY + 20, button->buttonRect.bottom);
    EXPECT_EQ(button->normalImage->memoryDC, button->pressedImage->memoryDC);
    EXPECT_EQ(2, bitmapCache.counts[bitmapCache.findId(ART_BUTTON)]);
    EXPECT_EQ(219, button->commandId);
    EXPECT_EQ(0, button->directDraw);
    EXPECT_EQ(BitmapButton::mouseIdle, button->mouseState);
    EXPECT_STREQ(L"", button->caption);
    EXPECT_EQ("", normalMismatch());
}

TEST_F(ButtonTest, PressShowsThePictureOnePixelRightAndDown)
{
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, insideX, insideY));
    EXPECT_EQ(BitmapButton::mousePressed, button->mouseState);
    EXPECT_EQ("", pressedMismatch());
    EXPECT_EQ(1, route(WM_LBUTTONUP, insideX, insideY));
    EXPECT_EQ("", normalMismatch());
}

// A word is drawn in the middle of the picture, and moves with it when
// pressed; without one the picture alone shows.
TEST_F(ButtonTest, WordIsCentredOnThePictureAndMovesWhenPressed)
{
    wcscpy(button->word, L"Go");
    button->wordColor = RGB(200, 0, 0);
    paintAll();
    int count = 0;
    RECT normal = inkBox(originX, originY, count);
    ASSERT_GT(count, 10);
    EXPECT_LE(std::abs((int)(normal.left + normal.right) - (2 * originX + 59)), 2);
    EXPECT_LE(std::abs((int)(normal.top + normal.bottom) - (2 * originY + 18)), 3);
    int pressedCount = 0;
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, insideX, insideY));
    RECT pressed = inkBox(originX + 1, originY + 1, pressedCount);
    EXPECT_EQ(count, pressedCount);
    EXPECT_EQ(normal.left + 1, pressed.left);
    EXPECT_EQ(normal.top + 1, pressed.top);
    EXPECT_EQ(normal.right + 1, pressed.right);
    EXPECT_EQ(normal.bottom + 1, pressed.bottom);
    EXPECT_EQ(1, route(WM_LBUTTONUP, insideX, insideY));
    button->word[0] = 0;
    paintAll();
    EXPECT_EQ("", normalMismatch());
}

TEST(ButtonWord, CentredOriginOfAWord)
{
    POINT at = centredWordOrigin(10, 20, 60, 19, SIZE{30, 13});
    EXPECT_EQ(25, at.x);
    EXPECT_EQ(23, at.y);
    at = centredWordOrigin(0, 0, 58, 19, SIZE{59, 14});  // wider than the picture: still centred
    EXPECT_EQ(-1, at.x);
    EXPECT_EQ(2, at.y);
}

TEST_F(ButtonTest, DifferentIdsShowThePressedPictureInPlace)
{
    skin->release();
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    button = makeButton(ART_BUTTON, ART_BUTTON_DOWN, 219);
    EXPECT_EQ(0, button->pressedOffset);
    EXPECT_EQ(originX + 60, button->buttonRect.right);
    EXPECT_EQ(originY + 19, button->buttonRect.bottom);
    route(WM_LBUTTONDOWN, insideX, insideY);
    EXPECT_EQ("", lookMismatch(windowPixels(), originX, originY, buttonDownPixel));
}

// Every sequence starts idle. Only the release that fires is handled.
TEST_F(ButtonTest, StateTable)
{
    struct Event {
        UINT message;
        int x, y;
        int handled;
    };
    struct Case {
        const char *name;
        std::vector<Event> events;
        size_t posts;
        int finalState;
    } cases[] = {
        {"press, move out, release outside",
         {{WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_MOUSEMOVE, outsideX, outsideY, 0}, {WM_LBUTTONUP, outsideX, outsideY, 0}},
         0, BitmapButton::mouseIdle},
        {"press, release", {{WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_LBUTTONUP, insideX, insideY, 1}}, 1,
         BitmapButton::mouseFired},
        {"press, release outside without a move",
         {{WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_LBUTTONUP, outsideX, outsideY, 1}}, 1, BitmapButton::mouseFired},
        {"press, moves inside, release",
         {{WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_MOUSEMOVE, insideX + 5, insideY, 0},
          {WM_MOUSEMOVE, insideX + 9, insideY + 2, 0}, {WM_LBUTTONUP, insideX, insideY, 1}},
         1, BitmapButton::mouseFired},
        {"release alone", {{WM_LBUTTONUP, insideX, insideY, 0}}, 0, BitmapButton::mouseIdle},
        {"press outside, release inside",
         {{WM_LBUTTONDOWN, outsideX, outsideY, 0}, {WM_LBUTTONUP, insideX, insideY, 0}}, 0, BitmapButton::mouseIdle},
        {"two clicks",
         {{WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_LBUTTONUP, insideX, insideY, 1},
          {WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_LBUTTONUP, insideX, insideY, 1}},
         2, BitmapButton::mouseFired},
        {"click, then a second release",
         {{WM_LBUTTONDOWN, insideX, insideY, 0}, {WM_LBUTTONUP, insideX, insideY, 1}, {WM_LBUTTONUP, insideX, insideY, 0}},
         1, BitmapButton::mouseIdle},
        {"other buttons do nothing",
         {{WM_RBUTTONDOWN, insideX, insideY, 0}, {WM_RBUTTONUP, insideX, insideY, 0},
          {WM_LBUTTONDBLCLK, insideX, insideY, 0}, {WM_MBUTTONDOWN, insideX, insideY, 0}},
         0, BitmapButton::mouseIdle},
    };
    for (const Case &c : cases) {
        button->mouseState = BitmapButton::mouseIdle;
        takeNotifications(window);
        for (const Event &e : c.events)
            EXPECT_EQ(e.handled, route(e.message, e.x, e.y)) << c.name << ": " << std::hex << e.message;
        std::vector<WPARAM> posted = takeNotifications(window);
        EXPECT_EQ(c.posts, posted.size()) << c.name;
        for (WPARAM id : posted)
            EXPECT_EQ(219u, id) << c.name;
        EXPECT_EQ(c.finalState, button->mouseState) << c.name;
        EXPECT_EQ("", normalMismatch()) << c.name;
    }
}

TEST_F(ButtonTest, LeavingWhileHeldRestoresTheNormalPictureAtOnce)
{
    route(WM_LBUTTONDOWN, insideX, insideY);
    ASSERT_EQ("", pressedMismatch());
    route(WM_MOUSEMOVE, outsideX, outsideY);
    EXPECT_EQ("", normalMismatch());
    EXPECT_EQ(BitmapButton::mouseIdle, button->mouseState);
}

TEST_F(ButtonTest, FiringReleaseStopsTheRouting)
{
    ProbeControl *later = new ProbeControl(&surface, "");
    route(WM_LBUTTONDOWN, insideX, insideY);
    route(WM_MOUSEMOVE, insideX, insideY);
    route(WM_LBUTTONUP, insideX, insideY);
    ASSERT_EQ(2u, later->calls.size()) << "the press and the move go on, the release does not";
    EXPECT_EQ((UINT)WM_LBUTTONDOWN, later->calls[0].message);
    EXPECT_EQ((UINT)WM_MOUSEMOVE, later->calls[1].message);
}

// Strict on every side: a 61 x 20 rectangle at (100, 50) answers for x from
// 101 to 160 and y from 51 to 69.
TEST_F(ButtonTest, HitTestExcludesAllFourEdges)
{
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {
        {100, 60, false}, {101, 60, true}, {160, 60, true}, {161, 60, false},
        {130, 50, false}, {130, 51, true}, {130, 69, true}, {130, 70, false},
        {101, 51, true},  {160, 69, true}, {100, 50, false},
    };
    for (const Case &c : cases) {
        button->mouseState = BitmapButton::mouseIdle;
        route(WM_LBUTTONDOWN, c.x, c.y);
        EXPECT_EQ(c.inside ? BitmapButton::mousePressed : BitmapButton::mouseIdle, button->mouseState)
            << c.x << "," << c.y;
    }
}

TEST_F(ButtonTest, StatusTextWhileThePointerIsOver)
{
    route(WM_MOUSEMOVE, insideX, insideY);
    EXPECT_EQ(1, button->statusShown);
    EXPECT_GT(countColour(windowPixels(), surface.statusLineRect, statusColour), 10);
    route(WM_MOUSEMOVE, outsideX, outsideY);
    EXPECT_EQ(0, button->statusShown);
    EXPECT_EQ("", backgroundMismatch(surface.statusLineRect));
}

TEST_F(ButtonTest, CommandIdZeroDrawsButPostsNothing)
{
    button->commandId = 0;
    route(WM_LBUTTONDOWN, insideX, insideY);
    EXPECT_EQ("", pressedMismatch());
    EXPECT_EQ(1, route(WM_LBUTTONUP, insideX, insideY));
    EXPECT_EQ("", normalMismatch());
    EXPECT_TRUE(takeNotifications(window).empty());
}

TEST_F(ButtonTest, HiddenButtonIsErasedAndNotRouted)
{
    button->show(false);
    EXPECT_EQ("", backgroundMismatch(button->buttonRect));
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, insideX, insideY));
    EXPECT_EQ(BitmapButton::mouseIdle, button->mouseState);
    paintAll();
    EXPECT_EQ("", backgroundMismatch(button->buttonRect));
    button->show(true);
    EXPECT_EQ("", normalMismatch());
}

// On a canvas of one colour: a direct-drawing button leaves the canvas under
// its white pixels; otherwise the whole rectangle comes from the back buffer.
TEST_F(ButtonTest, DirectDrawPutsThePictureStraightOntoTheDc)
{
    const COLORREF canvasColour = RGB(9, 9, 9);
    struct Case {
        int directDraw;
        COLORREF under;
    } cases[] = {{1, canvasColour}, {0, CLR_INVALID}};
    for (const Case &c : cases) {
        Canvas canvas(width, height, canvasColour);
        button->directDraw = c.directDraw;
        button->paint(canvas.dc);
        EXPECT_EQ("", firstMismatch(canvas.dc, button->buttonRect, [&](int x, int y) {
                      int px = x - originX, py = y - originY;
                      if (px < 60 && py < 19 && !buttonBorder(px, py))
                          return buttonPixel(px, py);
                      return c.under == CLR_INVALID ? backgroundPixel(x, y) : c.under;
                  })) << "directDraw " << c.directDraw;
    }
}

TEST_F(ButtonTest, PaintShowsTheNormalPictureWhateverTheState)
{
    route(WM_LBUTTONDOWN, insideX, insideY);
    paintAll();
    EXPECT_EQ("", normalMismatch());
    EXPECT_EQ(BitmapButton::mousePressed, button->mouseState);
}

TEST_F(ButtonTest, CaptionBesideTheButtonStaysWhenHidden)
{
    skin->release();
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    RECT captionRect = {0, 25, 60, 16};
    button = makeButton(ART_BUTTON, ART_BUTTON, 219, "MMMM", &captionRect);
    EXPECT_EQ(originX, button->captionRect.left);
    EXPECT_EQ(originY + 25, button->captionRect.top);
    EXPECT_EQ(originX + 60, button->captionRect.right);
    EXPECT_EQ(originY + 41, button->captionRect.bottom);
    paintAll();
    int inked = countColour(windowPixels(), button->captionRect, RGB(0, 0, 0));
    EXPECT_GT(inked, 10);

    button->show(false);
    EXPECT_EQ("", backgroundMismatch(button->buttonRect));
    EXPECT_EQ(inked, countColour(windowPixels(), button->captionRect, RGB(0, 0, 0)));
}

TEST_F(ButtonTest, CaptionWithoutRectangleIsNotDrawnAndLongCaptionIsCut)
{
    skin->release();
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    button = makeButton(ART_BUTTON, ART_BUTTON, 219, "OK");
    EXPECT_STREQ(L"", button->caption);

    std::string longCaption(100, 'c');
    RECT captionRect = {0, 25, 60, 16};
    BitmapButton *second = makeButton(ART_BUTTON, ART_BUTTON, 7, longCaption.c_str(), &captionRect);
    EXPECT_EQ(std::wstring(59, L'c'), second->caption);
    EXPECT_EQ(originY + 25, second->captionRect.top) << "the field after the caption is untouched";
}

TEST_F(ButtonTest, NoNormalImageDrawsNothingAndCannotBePressed)
{
    skin->release();
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    paintAll();
    RECT origin = {originX, originY, originX + 30, originY + 10};
    button = new BitmapButton(&surface, &origin, 0, ART_BUTTON, 5, "", nullptr, nullptr);
    EXPECT_TRUE(button->normalImage == nullptr);
    EXPECT_EQ(originX + 30, button->buttonRect.right) << "without an image the origin's size stays";
    paintAll();
    route(WM_LBUTTONDOWN, originX + 5, originY + 5);
    EXPECT_EQ("", backgroundMismatch(RECT{originX, originY, originX + 61, originY + 20}));
}

}  // namespace
