#pragma once
#include <windows.h>

// Where everything on the installer screen goes, worked out from the size
// of the background picture: the bottom row and the chooser follow its
// height and right edge; the link, logo, check box and finished texts stay.
struct ScreenLayout {
    int margin;
    POINT prompt;
    int chooserY;
    int chooserWidth;
    int buttonRowY;
    RECT statusLine;
    POINT exitButton;
    POINT installButton;
    POINT finishButton;
    POINT link;
    POINT logo;
    POINT selector;
    int finishedTextX;
    int finishedTextY[3];
};

ScreenLayout computeScreenLayout(int width, int height);
