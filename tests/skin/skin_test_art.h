// Pictures of known pixels that the skin tests embed as resources. The
// pictures are written by make_skin_art.py from the same rules as below.
#pragma once

#define ART_TILE 301        // 50 x 50: tilePixel
#define ART_FIVE 302        // 5 x 3: fivePixel, no white
#define ART_KEYED 303       // 4 x 2: keyedPixels, white and near-white
#define ART_WHITE 304       // 6 x 4: all white
#define ART_STRIP 305       // 52 x 13: stripPixel, four frames of 13 x 13
#define ART_BUTTON 306      // 60 x 19: buttonPixel, white border
#define ART_BUTTON_DOWN 307 // 60 x 19: buttonDownPixel, white border
#define ART_BACKGROUND 308  // 32 x 32: backgroundPixel
#define ART_HAND_CURSOR 120 // 32 x 32 monochrome cursor, hot spot (13, 10)

#ifndef RC_INVOKED
#include <windows.h>

inline COLORREF tilePixel(int x, int y) { return RGB(5 * x, 5 * y, 0x40); }
inline COLORREF fivePixel(int x, int y) { return RGB(40 * x + 10, 50 * y + 10, 0x20); }

// Row by row: pure white, white but for one bit, black, white but for one bit.
const COLORREF keyedPixels[2][4] = {
    {0xFFFFFF, 0xFEFFFF, 0x000000, 0xFFFFFE},
    {0x7F7F7F, 0xFFFFFF, 0xFFFEFF, 0x010101},
};

// One white pixel inside frame 2 shows that frames are copied opaquely.
const int stripWhiteX = 30, stripWhiteY = 5;
inline COLORREF stripPixel(int x, int y)
{
    return x == stripWhiteX && y == stripWhiteY ? RGB(255, 255, 255) : RGB(4 * x + 3, 16 * y + 5, 0x60);
}

inline bool buttonBorder(int x, int y) { return x == 0 || y == 0 || x == 59 || y == 18; }
inline COLORREF buttonPixel(int x, int y)
{
    return buttonBorder(x, y) ? RGB(255, 255, 255) : RGB(4 * x, 12 * y, 0xA0);
}
inline COLORREF buttonDownPixel(int x, int y)
{
    return buttonBorder(x, y) ? RGB(255, 255, 255) : RGB(200, 30 + y, 30 + x);
}
inline COLORREF backgroundPixel(int x, int y) { return RGB(8 * (x % 32), 8 * (y % 32), 0x30); }
#endif
