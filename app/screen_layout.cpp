#include "screen_layout.h"

ScreenLayout computeScreenLayout(int width, int height)
{
    ScreenLayout l;
    l.margin = 16;
    l.prompt.x = 4 + l.margin;
    l.prompt.y = -26 + (height - 60);
    l.chooserY = height - 60;
    l.chooserWidth = width - 2 * l.margin + 1;
    l.buttonRowY = height - 21;
    // One pixel taller than the window's bottom: the line's text is cut by
    // the window, not by the rectangle.
    l.statusLine.left = l.prompt.x;
    l.statusLine.top = height - 19;
    l.statusLine.right = l.margin + l.chooserWidth - 130;
    l.statusLine.bottom = l.statusLine.top + 20;
    l.exitButton.x = width - 63;
    l.exitButton.y = l.buttonRowY;
    l.installButton.x = width - 125;
    l.installButton.y = l.buttonRowY;
    l.finishButton.x = width - 65;
    l.finishButton.y = l.buttonRowY;
    l.link.x = 300;
    l.link.y = 20;
    l.logo.x = 6;
    l.logo.y = 6;
    l.selector.x = 310;
    l.selector.y = 100;
    l.selectorStep = 20;
    l.finishedTextX = 274;
    l.finishedTextY[0] = 100;
    l.finishedTextY[1] = 116;
    l.finishedTextY[2] = 132;
    return l;
}

// A caption stands 20 pixels right of its check box's left edge (the
// selectors' caption offset, installer_screen.cpp).
TextRooms computeTextRooms(const ScreenLayout &l, int width)
{
    TextRooms rooms;
    rooms.caption = width - (l.selector.x + 20);
    rooms.status = l.statusLine.right - l.statusLine.left;
    rooms.prompt = width - l.prompt.x;
    rooms.finished = width - l.finishedTextX;
    rooms.link = width - l.link.x;
    return rooms;
}

// A row takes a whole step: the frame is 13 high, the caption 14.
int componentRowsAbovePrompt(const ScreenLayout &l)
{
    int rows = (l.prompt.y - l.selector.y) / l.selectorStep;
    return rows < componentSlotCount ? rows : componentSlotCount;
}
