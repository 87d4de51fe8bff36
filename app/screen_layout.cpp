#include "screen_layout.h"
#include "skin/skin_scale.h"

// Each length is its 1x length at the scale, rounded as the artwork is; the
// bottom row and the chooser keep their distances from the bottom and right
// edges of the background at that scale.
ScreenLayout computeScreenLayout(int width, int height, int percent, bool rightToLeft)
{
    auto s = [percent](int n) { return scaleLength(n, percent); };
    ScreenLayout l;
    l.percent = percent;
    l.margin = s(16);
    l.prompt.x = s(4) + l.margin;
    l.prompt.y = height - s(86);
    l.chooserY = height - s(60);
    l.chooserWidth = width - 2 * l.margin + s(1);
    l.buttonRowY = height - s(21);
    // One pixel taller than the window's bottom: the line's text is cut by
    // the window, not by the rectangle.
    l.statusLine.left = l.prompt.x;
    l.statusLine.top = height - s(19);
    l.statusLine.right = l.margin + l.chooserWidth - s(130);
    l.statusLine.bottom = l.statusLine.top + s(20);
    l.progressBar.left = l.statusLine.left;
    l.progressBar.top = l.statusLine.top - s(8);
    l.progressBar.right = l.statusLine.right;
    l.progressBar.bottom = l.statusLine.top - s(1);
    l.exitButton.x = width - s(63);
    l.exitButton.y = l.buttonRowY;
    l.installButton.x = width - s(125);
    l.installButton.y = l.buttonRowY;
    l.finishButton.x = width - s(65);
    l.finishButton.y = l.buttonRowY;
    l.link.x = s(300);
    l.link.y = s(20);
    l.logo.x = s(6);
    l.logo.y = s(6);
    l.selector.x = s(310);
    l.selector.y = s(100);
    l.selectorStep = s(20);
    l.finishedTextX = s(274);
    l.finishedTextY[0] = s(100);
    l.finishedTextY[1] = s(116);
    l.finishedTextY[2] = s(132);
    l.rightToLeft = rightToLeft;
    // The side panel starts where the kit's picture ends, 12 pixels left of
    // the finished lines: mirrored, a text has the room it has left to right.
    SetRect(&l.sidePanel, s(262), 0, width, l.prompt.y);
    SetRect(&l.lowerPanel, 0, l.prompt.y, width, height);
    l.subtitle.x = s(24);
    l.subtitle.y = s(162);
    return l;
}

int placedLeft(const ScreenLayout &l, const RECT &panel, int x, int width)
{
    return l.rightToLeft ? panel.left + panel.right - x - width : x;
}

// A caption stands 20 pixels (at 1x) right of its check box's left edge
// (the selectors' caption offset, installer_screen.cpp).
TextRooms computeTextRooms(const ScreenLayout &l, int width)
{
    TextRooms rooms;
    rooms.caption = width - (l.selector.x + scaleLength(20, l.percent));
    rooms.status = l.statusLine.right - l.statusLine.left;
    rooms.prompt = width - l.prompt.x;
    rooms.finished = width - l.finishedTextX;
    rooms.link = width - l.link.x;
    auto word = [&l](int buttonWidth) { return scaleLength(buttonWidth - 2 * buttonWordInset, l.percent); };
    rooms.exitWord = word(exitButtonWidth);
    rooms.installWord = word(installButtonWidth);
    rooms.finishWord = word(finishButtonWidth);
    rooms.subtitle = scaleLength(subtitleRight, l.percent) - l.subtitle.x;
    return rooms;
}

// A row takes a whole step: the frame is 13 high, the caption 14.
int componentRowsAbovePrompt(const ScreenLayout &l)
{
    int rows = (l.prompt.y - l.selector.y) / l.selectorStep;
    return rows < componentSlotCount ? rows : componentSlotCount;
}
