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
    POINT subtitle;     // the kit's artwork's line under the product's name
};

// Where the kit's 1x background carries its English subtitle: the panel's
// picture there without it (IDB_SUBTITLE_PANEL) covers it for another
// language's. The subtitle ends before subtitleRight, short of the panel's
// leaning edge. 1x lengths.
enum { subtitlePanelX = 20, subtitlePanelY = 160, subtitlePanelWidth = 112, subtitlePanelHeight = 18,
       subtitleRight = 234 };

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
// caption, a status text, the prompt, a finished line, the link's text; and
// each button's word before the edges of its picture.
// A button's word keeps clear of its picture's border, buttonWordInset pixels
// (at 1x) on each side; the pictures' 1x widths.
enum { exitButtonWidth = 58, installButtonWidth = 60, finishButtonWidth = 60, buttonWordInset = 1 };
struct TextRooms {
    int caption, status, prompt, finished, link;
    int exitWord, installWord, finishWord;
    int subtitle;
};
TextRooms computeTextRooms(const ScreenLayout &layout, int width);
