// One line of underlined text in the manner of a web link: blue until it is
// first clicked, purple after. Over it the pointer is the hand cursor.
#pragma once
#include "skin_control.h"

struct LinkLabel : SkinControl {
    enum { linkTextSize = 60 };
    enum : COLORREF { freshColour = 0xFF0000, visitedColour = 0x800080 };

    int visited;     // set by the first click, never cleared
    RECT linkRect;   // left, top: the text's position; right, bottom: from each paint's measure
    wchar_t linkText[linkTextSize];
    bool endsAtOrigin = false;  // right to left: the text ends at the position's x

    // origin: left and top are the text's position.
    LinkLabel(SkinSurface *surface, const RECT *origin, const char *text, int commandId, const char *statusText);

    // The text's new position (its right end when it ends at its origin);
    // the next paint measures it again.
    void place(int x, int y);

    int handleMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(HDC dc) override;
    int keyPress(HWND window, bool down) override;
    void describe(ControlDescription &description) const override;
};
