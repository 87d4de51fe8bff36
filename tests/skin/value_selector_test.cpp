// The value selector: frames of the strip, stepping and wrapping, and the
// check-box behaviour of pressed-frame mode.
#include "skin_fixture.h"
#include "skin/value_selector.h"
#include <new>
#include <string.h>
#include <string>

namespace {

const int frameX = 110, frameY = 40;
const int insideX = 115, insideY = 45;
const int outsideX = 20, outsideY = 20;

class SelectorTest : public SkinWindowTest {
protected:
    ValueSelector *selector = nullptr;
    void SetUp() override
    {
        SkinWindowTest::SetUp();
        selector = make(0, -3);
        paintAll();
    }
    ValueSelector *make(int minimum, int maximumArgument)
    {
        RECT rect = {frameX, frameY, 130, 52};
        return new ValueSelector(&surface, &rect, ART_STRIP, 0x80148000, "Glimmerock demo", minimum, maximumArgument,
                                 "Select to install Glimmerock filter", 2000, 0, "Glimmerock");
    }
    std::string frameMismatch(int frame)
    {
        return firstMismatch(windowPixels(), selector->frameRect,
                             [&](int x, int y) { return stripPixel(13 * frame + x - frameX, y - frameY); });
    }
};

TEST_F(SelectorTest, BuiltFromItsArguments)
{
    EXPECT_EQ(0, selector->value);
    EXPECT_EQ(0, selector->minimum);
    EXPECT_EQ(3, selector->maximum);
    EXPECT_EQ(1, selector->pressedFrameMode);
    EXPECT_EQ(20, selector->captionDX);
    EXPECT_EQ(0, selector->captionDY);
    EXPECT_EQ(2000, selector->commandId);
    EXPECT_EQ(0, selector->modeFlags);
    EXPECT_STREQ("Glimmerock", selector->componentName);
    EXPECT_STREQ(L"Glimmerock demo", selector->caption);
    EXPECT_EQ(frameX, selector->frameRect.left);
    EXPECT_EQ(frameY, selector->frameRect.top);
    EXPECT_EQ(frameX + 13, selector->frameRect.right) << "the strip's height, not the rectangle's";
    EXPECT_EQ(frameY + 13, selector->frameRect.bottom);
    EXPECT_EQ("", frameMismatch(0));

    ValueSelector *plain = make(1, 3);
    EXPECT_EQ(1, plain->value);
    EXPECT_EQ(3, plain->maximum);
    EXPECT_EQ(0, plain->pressedFrameMode);
    ValueSelector *zero = make(0, 0);
    EXPECT_EQ(0, zero->maximum);
    EXPECT_EQ(1, zero->pressedFrameMode);
}

TEST(SelectorCaptionOffset, HalvesBiasedBy0x8000)
{
    struct Case {
        DWORD packed;
        int dx, dy;
    } cases[] = {
        {0x80148000, 20, 0}, {0x80008000, 0, 0}, {0x7FFF8005, -1, 5}, {0x00000000, -0x8000, -0x8000},
        {0xFFFFFFFF, 0x7FFF, 0x7FFF},
    };
    for (const Case &c : cases) {
        SkinSurface surface;
        surface.instance = testInstance();
        RECT rect = {0, 0, 0, 0};
        ValueSelector selector(&surface, &rect, (13u << 16) | 52, c.packed, "", 0, 3, "", 0, 0, "");
        EXPECT_EQ(c.dx, selector.captionDX) << std::hex << c.packed;
        EXPECT_EQ(c.dy, selector.captionDY) << std::hex << c.packed;
        EXPECT_EQ(13, selector.frameRect.bottom) << "a substitute strip still sizes the frame";
    }
}

// Start, the messages, and after each the value, whether it was handled and
// how many notifications it posted.
// A caption stands dx right of its frame's left edge, or, before the frame
// (right to left), ends dx left of its right edge: the mirror of that.
TEST(SelectorCaption, AfterOrBeforeItsFrame)
{
    const RECT frame = {310, 100, 323, 113};
    const SIZE text = {90, 14};
    const struct {
        bool before;
        int dx, dy;
        RECT words;
    } cases[] = {{false, 20, 0, {330, 100, 420, 114}}, {true, 20, 0, {213, 100, 303, 114}},
                 {false, 20, 2, {330, 98, 420, 112}}, {true, 25, 2, {208, 98, 298, 112}}};
    for (const auto &c : cases) {
        RECT words = captionPlace(frame, c.dx, c.dy, text, c.before);
        EXPECT_EQ(c.words.left, words.left) << c.before << " " << c.dx;
        EXPECT_EQ(c.words.top, words.top);
        EXPECT_EQ(c.words.right, words.right);
        EXPECT_EQ(c.words.bottom, words.bottom);
        if (c.before)
            EXPECT_LT(words.right, frame.left) << "the caption lies left of its box";
    }
}

TEST_F(SelectorTest, PressedFrameModeSequences)
{
    struct Event {
        UINT message;
        int x, y;
        int value, handled;
        size_t posts;
    };
    struct Case {
        const char *name;
        int start;
        std::vector<Event> events;
    } cases[] = {
        {"0, left click", 0, {{WM_LBUTTONDOWN, insideX, insideY, 1, 1, 0}, {WM_LBUTTONUP, insideX, insideY, 2, 1, 1}}},
        {"2, left click", 2, {{WM_LBUTTONDOWN, insideX, insideY, 3, 1, 0}, {WM_LBUTTONUP, insideX, insideY, 0, 1, 1}}},
        {"0, right click", 0, {{WM_RBUTTONDOWN, insideX, insideY, 3, 1, 0}, {WM_RBUTTONUP, insideX, insideY, 2, 1, 1}}},
        {"2, right click", 2, {{WM_RBUTTONDOWN, insideX, insideY, 1, 1, 0}, {WM_RBUTTONUP, insideX, insideY, 0, 1, 1}}},
        {"0, left press, leave", 0,
         {{WM_LBUTTONDOWN, insideX, insideY, 1, 1, 0}, {WM_MOUSEMOVE, outsideX, outsideY, 0, 0, 0},
          {WM_LBUTTONUP, outsideX, outsideY, 0, 0, 0}}},
        {"2, left press, leave", 2,
         {{WM_LBUTTONDOWN, insideX, insideY, 3, 1, 0}, {WM_MOUSEMOVE, outsideX, outsideY, 2, 0, 0}}},
        {"0, right press, leave", 0,
         {{WM_RBUTTONDOWN, insideX, insideY, 3, 1, 0}, {WM_MOUSEMOVE, outsideX, outsideY, 2, 0, 0}}},
        {"odd value steps back on any message outside", 0,
         {{WM_LBUTTONDOWN, insideX, insideY, 1, 1, 0}, {WM_LBUTTONUP, outsideX, outsideY, 0, 0, 0}}},
        {"move inside is not handled", 0, {{WM_MOUSEMOVE, insideX, insideY, 0, 0, 0}}},
        {"double click and its release change nothing", 2,
         {{WM_LBUTTONDBLCLK, insideX, insideY, 2, 0, 0}, {WM_LBUTTONUP, insideX, insideY, 2, 0, 0}}},
        {"hit area includes the right and bottom edges", 0,
         {{WM_LBUTTONDOWN, frameX + 13, frameY + 13, 1, 1, 0}, {WM_LBUTTONUP, frameX + 13, frameY + 13, 2, 1, 1}}},
        {"just past the edges is outside", 0,
         {{WM_LBUTTONDOWN, frameX + 14, frameY, 0, 0, 0}, {WM_LBUTTONDOWN, frameX, frameY + 14, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        selector->value = c.start;
        paintAll();
        takeNotifications(window);
        for (const Event &e : c.events) {
            EXPECT_EQ(e.handled, route(e.message, e.x, e.y)) << c.name << ": " << std::hex << e.message;
            EXPECT_EQ(e.value, selector->value) << c.name << ": " << std::hex << e.message;
            std::vector<WPARAM> posted = takeNotifications(window);
            EXPECT_EQ(e.posts, posted.size()) << c.name << ": " << std::hex << e.message;
            for (WPARAM id : posted)
                EXPECT_EQ(2000u, id);
        }
        EXPECT_EQ("", frameMismatch(selector->value)) << c.name << ": the frame of the value shows";
    }
}

// Without pressed-frame mode every press steps, repaints and posts; the
// lower wrap is against 0, not against the minimum.
TEST_F(SelectorTest, PlainModeWrapsAgainstZero)
{
    skin->release();
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    selector = make(1, 3);
    struct Step {
        UINT message;
        int value;
    } steps[] = {
        {WM_LBUTTONDOWN, 2}, {WM_LBUTTONDOWN, 3}, {WM_LBUTTONDOWN, 1},  // above the maximum: the minimum
        {WM_RBUTTONDOWN, 0},                                           // below the minimum but not below 0
        {WM_RBUTTONDOWN, 3},                                           // -1: the maximum
        {WM_RBUTTONDOWN, 2},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(1, route(s.message, insideX, insideY));
        EXPECT_EQ(s.value, selector->value);
        EXPECT_EQ(std::vector<WPARAM>{2000}, takeNotifications(window));
        EXPECT_EQ("", frameMismatch(s.value)) << s.value;
        EXPECT_EQ(0, route(WM_LBUTTONUP, insideX, insideY)) << "releases are not handled";
        EXPECT_EQ(s.value, selector->value);
    }
}

TEST_F(SelectorTest, StatusTextWhileThePointerIsOver)
{
    EXPECT_EQ(0, route(WM_MOUSEMOVE, insideX, insideY));
    EXPECT_EQ(1, selector->statusShown);
    EXPECT_GT(countColour(windowPixels(), surface.statusLineRect, statusColour), 10);
    route(WM_MOUSEMOVE, outsideX, outsideY);
    EXPECT_EQ(0, selector->statusShown);
    EXPECT_EQ("", backgroundMismatch(surface.statusLineRect));
}

TEST_F(SelectorTest, WritingTheValueShowsAtTheNextPaint)
{
    selector->value = 2;
    EXPECT_EQ("", frameMismatch(0));
    paintAll();
    EXPECT_EQ("", frameMismatch(2));
    EXPECT_EQ(RGB(255, 255, 255), GetPixel(windowPixels(), frameX + stripWhiteX - 26, frameY + stripWhiteY))
        << "frames are opaque";
}

TEST_F(SelectorTest, CaptionBesideTheFrame)
{
    const RECT captionArea = {frameX + 20, frameY, frameX + 120, frameY + 16};
    EXPECT_GT(countColour(windowPixels(), captionArea, RGB(0, 0, 0)), 10);
    const RECT leftOfCaption = {frameX + 13, frameY, frameX + 20, frameY + 16};
    EXPECT_EQ("", backgroundMismatch(leftOfCaption));
}

// The caption is part of the box: a click on it presses and releases as a
// click on the frame does, and the pointer over it shows the status text.
// The gap between frame and caption is neither.
TEST_F(SelectorTest, ClickOnTheCaptionTogglesAsOnTheFrame)
{
    RECT caption = selector->extent();
    caption.left = frameX + 20;
    ASSERT_GT(caption.right, caption.left + 40) << "the caption is measured";
    const int x = caption.left + 30, y = frameY + 6, lastX = caption.right - 1, lastY = caption.bottom - 1;
    struct Click {
        UINT down, up;
        int x, y;
        int start, pressed, released;
        size_t posts;
    } clicks[] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, x, y, 2, 3, 0, 1},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, x, y, 0, 1, 2, 1},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, lastX, lastY, 2, 3, 0, 1},  // its last pixel
        {WM_RBUTTONDOWN, WM_RBUTTONUP, x, y, 2, 1, 0, 1},
        {WM_LBUTTONDOWN, WM_LBUTTONUP, frameX + 16, y, 2, 2, 2, 0},   // between frame and caption
        {WM_LBUTTONDOWN, WM_LBUTTONUP, caption.right, y, 2, 2, 2, 0},  // just past its end
    };
    for (const Click &c : clicks) {
        selector->value = c.start;
        paintAll();
        takeNotifications(window);
        route(c.down, c.x, c.y);
        EXPECT_EQ(c.pressed, selector->value) << c.x << "," << c.y;
        route(c.up, c.x, c.y);
        EXPECT_EQ(c.released, selector->value) << c.x << "," << c.y;
        EXPECT_EQ(c.posts, takeNotifications(window).size()) << c.x << "," << c.y;
        EXPECT_EQ("", frameMismatch(c.released)) << c.x << "," << c.y;
    }
    route(WM_MOUSEMOVE, x, y);
    EXPECT_EQ(1, selector->statusShown);
    route(WM_MOUSEMOVE, frameX + 16, y);
    EXPECT_EQ(0, selector->statusShown);
}

TEST_F(SelectorTest, ValueWithoutAFrameDrawsNothing)
{
    HDC dc = GetDC(window);
    fillRect(dc, RECT{0, 0, width, height}, RGB(0, 0, 0));
    ReleaseDC(window, dc);
    for (int value : {4, -1}) {
        selector->value = value;
        selector->paint(windowPixels());
        EXPECT_EQ(width * height, countColour(windowPixels(), RECT{0, 0, width, height}, RGB(0, 0, 0))) << value;
    }
}

TEST_F(SelectorTest, HiddenSelectorIsErasedAndNotRouted)
{
    selector->show(false);
    EXPECT_EQ("", backgroundMismatch(selector->frameRect));
    EXPECT_EQ(0, route(WM_LBUTTONDOWN, insideX, insideY));
    EXPECT_EQ(0, selector->value);
    paintAll();
    EXPECT_EQ("", backgroundMismatch(RECT{frameX, frameY, width, frameY + 16}))
        << "the next paint cycle leaves frame and caption out";
}

TEST_F(SelectorTest, StripIsReleasedWithTheSelector)
{
    int slot = bitmapCache.findId(ART_STRIP);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(1, bitmapCache.counts[slot]);
    skin->release();
    EXPECT_EQ(-1, bitmapCache.findId(ART_STRIP));
}

// The caption is the object's last field: longer texts stop inside their
// fields.
TEST(SelectorTexts, LongTextsAreCutToTheirFields)
{
    SkinSurface surface;
    surface.instance = testInstance();
    alignas(ValueSelector) unsigned char memory[sizeof(ValueSelector) + 16];
    memset(memory, '#', sizeof memory);
    std::string caption(100, 'c'), name(100, 'n');
    RECT rect = {0, 0, 0, 0};
    ValueSelector *selector = new (memory)
        ValueSelector(&surface, &rect, (13u << 16) | 52, 0x80148000, caption.c_str(), 0, -3, "", 1, 0, name.c_str());
    EXPECT_EQ(std::wstring(39, L'c'), selector->caption);
    EXPECT_EQ(std::string(39, 'n'), selector->componentName);
    EXPECT_EQ(1, selector->pressedFrameMode) << "the field after the name is untouched";
    selector->~ValueSelector();
    for (size_t i = sizeof(ValueSelector); i < sizeof memory; i++)
        EXPECT_EQ('#', memory[i]) << i;
}

}  // namespace
