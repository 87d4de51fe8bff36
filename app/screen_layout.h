#pragma once
#include <windows.h>

// Where everything on the installer screen goes, worked out from the size
// of the background picture: the bottom row and the chooser follow its
// height and right edge; the link, logo, check box and finished texts stay.
struct ScreenLayout {
    int percent;        // every length below is its 1x length at this scale
    int margin;
    POINT prompt;
    int chooserY;
    int chooserWidth;
    int buttonRowY;
    RECT statusLine;
    RECT progressBar;   // just above the status line, as wide, while a long install runs
    POINT exitButton;
    POINT installButton;
    POINT finishButton;
    POINT link;
    POINT logo;
    POINT selector;     // the first component's check box
    int selectorStep;   // the next one stands this much lower
    int finishedTextX;
    int finishedTextY[3];
    // Right to left, every text and check box stands at the mirror of its
    // place within its panel, and ends there; the pictures stay.
    bool rightToLeft;
    RECT sidePanel;     // right of the artwork's picture: the link, check boxes, finished lines
    RECT lowerPanel;    // the whole width below it: the prompt
};

// The screen's room for component check boxes: its selector slots, and the
// rows that stand above the prompt on the given layout.
enum { componentSlotCount = 14 };
int componentRowsAbovePrompt(const ScreenLayout &layout);

// width and height: the background's at the scale.
ScreenLayout computeScreenLayout(int width, int height, int percent = 100, bool rightToLeft = false);

// The left edge of something `width` wide whose left edge stands at x
// left to right: x itself; right to left, where it ends at x's mirror in
// the panel (the panel's left and right edges swapped).
int placedLeft(const ScreenLayout &layout, const RECT &panel, int x, int width);

// The pixels each text has on a window of that width before the window's
// edge (or, for the status line, the end of its area) cuts it: a check box's
// caption, a status text, the prompt, a finished line, the link's text.
struct TextRooms {
    int caption, status, prompt, finished, link;
};
TextRooms computeTextRooms(const ScreenLayout &layout, int width);
