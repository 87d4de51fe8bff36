// A button drawn from bitmap resources: a normal image, and a pressed one
// shown while the left button is held on it. White pixels are transparent.
// A word (the button's text in the user's language) may be drawn over the
// picture, centred on it, moving with it when it is pressed.
#pragma once
#include "skin_control.h"

struct SkinBitmap;

struct BitmapButton : SkinControl {
    enum { mouseIdle = 0, mousePressed = 1, mouseFired = 3 };
    enum { captionSize = 60 };

    SkinBitmap *normalImage;   // owned, or none
    SkinBitmap *pressedImage;  // owned, or none
    int mouseState;
    int drawX;
    int drawY;
    RECT buttonRect;
    wchar_t caption[captionSize];
    RECT captionRect;
    int directDraw;     // paint puts the normal image straight onto the target DC
    int pressedOffset;  // equal ids: the pressed image is drawn one pixel (at 1x) right and down
    unsigned normalId, pressedId;
    wchar_t word[captionSize];  // empty: the picture says it all
    COLORREF wordColor;

    // origin: left and top are the drawing position. A bitmap id of 0 gives
    // no image. captionRect: left and top are offsets from the origin, right
    // and bottom the caption's width and height; a caption without one is
    // not drawn.
    BitmapButton(SkinSurface *surface, const RECT *origin, unsigned normalId, unsigned pressedId, int commandId,
                 const char *statusText, const char *caption, const RECT *captionRect);
    ~BitmapButton() override;

    // Drawn from (x, y) with its pictures at the surface's scale, loaded
    // again; the caption moves with it.
    void place(int x, int y);

    int handleMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(HDC dc) override;
    int keyPress(HWND window, bool down) override;
    void describe(ControlDescription &description) const override;

private:
    int hitTest(LPARAM lParam, int x0, int y0) const;
    void drawPressed(bool pressed);
    void composeImage(HDC dc, const SkinBitmap *image, int x, int y);
    void drawCaption(HDC dc);
    void drawWord(HDC dc, const SkinBitmap *image, int x, int y);
};

// Where a word of `size` stands on a picture of `width` x `height` drawn at
// (x, y): centred, halves to the left and up.
POINT centredWordOrigin(int x, int y, int width, int height, SIZE size);
// A button's word in dc's font and colour, centred on the picture of that
// size drawn at (x, y).
void drawCentredWord(HDC dc, int x, int y, int width, int height, const wchar_t *word);
