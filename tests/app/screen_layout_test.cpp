#include "app/screen_layout.h"
#include "skin/skin_scale.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

struct Expected {
    int width, height;
    int promptY, chooserY, chooserWidth, buttonRowY;
    // The bottom edge lies one pixel past the background: 293 for a height of 292.
    RECT statusLine;
    int exitX, installX, finishX;
    // Whole steps between the selector's top and the prompt: (206 - 100) / 20 gives 5, and (314 -
    // 100) / 20 gives 10.
    int componentRows;
};

TEST(ScreenLayout, FollowsTheBackgroundSize)
{
    // The second background is 100 wider and 108 taller, so each expected x or width grows by 100
    // and each y by 108, except the fixed left edge of the status line.
    const Expected cases[] = {
        {500, 292, 206, 232, 469, 271, {20, 273, 355, 293}, 437, 375, 435, 5},
        {600, 400, 314, 340, 569, 379, {20, 381, 455, 401}, 537, 475, 535, 10},
    };
    for (const Expected &e : cases) {
        ScreenLayout l = computeScreenLayout(e.width, e.height);
        // The width alone tells the cases apart in a failure message, so each case needs its own.
        SCOPED_TRACE(e.width);
        EXPECT_EQ(16, l.margin);
        EXPECT_EQ(20, l.prompt.x);
        EXPECT_EQ(e.promptY, l.prompt.y);
        EXPECT_EQ(e.chooserY, l.chooserY);
        EXPECT_EQ(e.chooserWidth, l.chooserWidth);
        EXPECT_EQ(e.buttonRowY, l.buttonRowY);
        EXPECT_EQ(e.statusLine.left, l.statusLine.left);
        EXPECT_EQ(e.statusLine.top, l.statusLine.top);
        EXPECT_EQ(e.statusLine.right, l.statusLine.right);
        EXPECT_EQ(e.statusLine.bottom, l.statusLine.bottom);
        EXPECT_EQ(e.exitX, l.exitButton.x);
        EXPECT_EQ(e.installX, l.installButton.x);
        EXPECT_EQ(e.finishX, l.finishButton.x);
        for (POINT p : {l.exitButton, l.installButton, l.finishButton})
            EXPECT_EQ(e.buttonRowY, p.y);
        // These do not move with the background.
        EXPECT_EQ(300, l.link.x);
        EXPECT_EQ(20, l.link.y);
        EXPECT_EQ(6, l.logo.x);
        EXPECT_EQ(6, l.logo.y);
        EXPECT_EQ(310, l.selector.x);
        EXPECT_EQ(100, l.selector.y);
        EXPECT_EQ(20, l.selectorStep);
        // Rows of check boxes, each a whole step, above the prompt.
        EXPECT_EQ(e.componentRows, componentRowsAbovePrompt(l));
        EXPECT_EQ(274, l.finishedTextX);
        EXPECT_EQ(132, l.finishedTextY[2]);
    }
}

// The bar of a long install stands just above the status line, as wide,
// clear of the chooser's field and of the buttons, at every scale.
TEST(ScreenLayout, ProgressBarJustAboveTheStatusLine)
{
    for (int percent : {100, 125, 150, 200, 250}) {
        SCOPED_TRACE(percent);
        const int width = scaleLength(500, percent), height = scaleLength(292, percent);
        ScreenLayout l = computeScreenLayout(width, height, percent);
        EXPECT_EQ(l.statusLine.left, l.progressBar.left);
        EXPECT_EQ(l.statusLine.right, l.progressBar.right);
        EXPECT_LT(l.progressBar.bottom, l.statusLine.top + 1);
        EXPECT_GE(l.progressBar.bottom - l.progressBar.top, 7);
        EXPECT_GE(l.progressBar.top, l.chooserY + scaleLength(24, percent)) << "below the chooser's field";
        EXPECT_LT(l.progressBar.right, l.installButton.x);
    }
}

// Right to left, a thing's place is the mirror of its left-to-right one in
// its panel: its right edge where its left edge was, counted from the
// panel's other side. Left to right, nothing moves.
TEST(ScreenLayout, RightToLeftPlacesAreMirroredInTheirPanel)
{
    const struct {
        int x, width, ltr, rtl;
    } cases[] = {{274, 100, 274, 388}, {310, 13, 310, 439}, {300, 0, 300, 462}, {262, 238, 262, 262}, {500, 0, 500, 262}};
    ScreenLayout ltr = computeScreenLayout(500, 292, 100);
    ScreenLayout rtl = computeScreenLayout(500, 292, 100, true);
    EXPECT_FALSE(ltr.rightToLeft);
    EXPECT_TRUE(rtl.rightToLeft);
    for (const auto &c : cases) {
        EXPECT_EQ(c.ltr, placedLeft(ltr, ltr.sidePanel, c.x, c.width)) << c.x;
        EXPECT_EQ(c.rtl, placedLeft(rtl, rtl.sidePanel, c.x, c.width)) << c.x;
    }
    // The prompt ends as far from the right edge as it starts from the left.
    EXPECT_EQ(500 - rtl.prompt.x, placedLeft(rtl, rtl.lowerPanel, rtl.prompt.x, 0));
    // Every other place is the left-to-right one.
    EXPECT_EQ(0, memcmp(&ltr.statusLine, &rtl.statusLine, sizeof ltr.statusLine));
    EXPECT_EQ(ltr.installButton.x, rtl.installButton.x);
    EXPECT_EQ(ltr.chooserWidth, rtl.chooserWidth);
}

// Mirrored, a text has the room it has left to right, and never reaches
// left of the side panel, which starts right of the kit's picture and left
// of every text on it, at every scale.
TEST(ScreenLayout, MirroredTextsKeepTheirRooms)
{
    for (int percent : {100, 125, 150, 200, 250}) {
        SCOPED_TRACE(percent);
        const int width = scaleLength(500, percent), height = scaleLength(292, percent);
        ScreenLayout l = computeScreenLayout(width, height, percent, true);
        TextRooms rooms = computeTextRooms(l, width);
        const RECT &side = l.sidePanel;
        EXPECT_LT(side.left, l.finishedTextX);
        EXPECT_LT(side.left, l.link.x);
        EXPECT_LT(side.left, l.selector.x);
        EXPECT_EQ(side.left, placedLeft(l, side, l.finishedTextX, rooms.finished));
        EXPECT_EQ(side.left, placedLeft(l, side, l.link.x, rooms.link));
        EXPECT_EQ(0, placedLeft(l, l.lowerPanel, l.prompt.x, rooms.prompt));
        EXPECT_EQ(l.prompt.y, side.bottom);
    }
}

// A background tall enough for more rows than the screen has slots.
TEST(ScreenLayout, ComponentRowsStopAtTheSlots)
{
    // With the prompt 86 above the bottom, as in the cases above, 90 steps would fit here, so the
    // slot count has to be the limit.
    EXPECT_EQ(componentSlotCount, componentRowsAbovePrompt(computeScreenLayout(500, 2000)));
}

} // namespace

// A button's word has its picture's width less the border on each side;
// the subtitle the panel up to short of its leaning edge; at every scale.
TEST(ScreenLayout, RoomsOfTheButtonWordsAndTheSubtitle)
{
    struct Case {
        int percent, exit, install, subtitle;
    } cases[] = {{100, 56, 58, 210}, {125, 70, 73, 263}, {200, 112, 116, 420}, {250, 140, 145, 525}};
    for (const Case &c : cases) {
        TextRooms rooms = computeTextRooms(computeScreenLayout(500, 292, c.percent), 500);
        EXPECT_EQ(c.exit, rooms.exitWord) << c.percent;
        EXPECT_EQ(c.install, rooms.installWord) << c.percent;
        EXPECT_EQ(c.install, rooms.finishWord) << c.percent;
        EXPECT_EQ(c.subtitle, rooms.subtitle) << c.percent;
    }
}
