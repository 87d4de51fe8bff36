// The bitmap-drawn window: the surface that every skin control shares and
// the window object that owns the surface's resources and drives it.
#pragma once
#include <windows.h>
#include "skin_scale.h"

struct SkinBitmap;
struct SkinControl;

// What every control of one window draws with. The window DC is set only for
// one paint cycle, one routed mouse message, or while the owner builds its
// controls; null at all other times.
struct SkinSurface {
    enum { controlCapacity = 150 };
    int controlCount = 0;
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    HDC windowDC = nullptr;
    HDC backBufferDC = nullptr;
    SkinBitmap *background = nullptr;      // owned: tiled over the window
    SkinControl *controls[controlCapacity] = {};  // owned, in creation order
    RECT statusLineRect = {};
    int percent = 100;  // the scale of the pictures, fonts and lengths
    int pictureSet = 0; // the carried set the pictures come from (0: the one the scale draws from)
    bool rightToLeft = false;  // the status line right-aligned, the bar filled from the right


    // False when the table is full: the control is then not the surface's.
    bool addControl(SkinControl *control);
    // The background over one area of dc, aligned to dc's origin.
    void tileBackground(HDC dc, const RECT &area) const;
};

extern SkinSurface skinSurface;

struct SkinWindow {
    SkinSurface *surface;     // not owned: it outlives the window object
    PAINTSTRUCT paintRecord;
    RECT windowRect;          // (0, 0) to the window's lower right, client coordinates
    HBITMAP backBufferBitmap;
    bool leaveTracked = false;  // the system tells when the pointer leaves
    // Every paint cycle begins with this pause, as the skin always has; the
    // owner turns it off for a window whose drawing owes nothing to it.
    enum { paintPauseMs = 50 };
    bool pausesBeforePaint = true;

    SkinWindow(SkinSurface *surface, HINSTANCE instance);
    ~SkinWindow();
    SkinWindow(const SkinWindow &) = delete;
    SkinWindow &operator=(const SkinWindow &) = delete;

    void attach(HWND window, unsigned backgroundId, unsigned cursorId, const RECT *statusLineRect);
    // At another scale, its pictures from the choice's set: the fonts and
    // the hand made again for it, then attached afresh (a new background and
    // back buffer).
    void rescale(HWND window, PictureChoice choice, unsigned backgroundId, unsigned cursorId);
    void createBackBuffer(HWND window);
    void remakeBackBuffer(HWND window);  // after the window changed its size
    static HFONT createSkinFont(const wchar_t *faceName, int height, BYTE underline);

    // WM_PAINT: beginPaint, paintSurface, any number of drawText, endPaint.
    // Everything drawn in the cycle is clipped to the update region.
    HDC beginPaint();
    void paintSurface();
    void drawText(int x, int y, const wchar_t *text);
    void drawTextEndingAt(int right, int y, const wchar_t *text);
    void endPaint();

    // The status line shows the text (empty: nothing), composed in the back
    // buffer and copied to the window in one piece; outside a paint cycle
    // the window's DC is taken for it.
    void drawStatusLine(const wchar_t *text);
    // A bar in the status line's colour over that area, filled to the
    // percent; a negative percent leaves the background alone (the bar gone).
    enum { progressBarInset = 2 };  // frame and gap round the filled part
    void drawProgressBar(const RECT &bar, int percent);

    // 1 when a control took the message: the caller then handles it no further.
    // When the pointer leaves the window (WM_MOUSELEAVE) every control is
    // told of a pointer outside it, so none keeps its status text or a press;
    // a move over the background that drags the window (WM_NCMOUSEMOVE,
    // HTCAPTION) is a move where no control is.
    int routeMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The control that takes the mouse at that client point; null for none.
    SkinControl *controlAt(POINT at) const;
    void release();

    // The window's DC lent to the surface, as during a routed mouse message,
    // for drawing a control outside the paint cycle; given back at once.
    HDC takeWindowDC(HWND window);
    void returnWindowDC(HWND window);

private:
    void releaseDrawing();
};

// Pixels of a bar's inner width that the percent fills, 0 to all of it.
int progressFillWidth(int inner, int percent);
// The filled part of a bar (its frame and gap left out), from its left
// edge, or right to left from its right edge; empty at 0.
RECT progressFillRect(const RECT &bar, int percent, bool fromRight);

// The window's DPI: GetDpiForWindow where the system has it (Windows 10
// 1607 and later), else the screen's.
int windowDpi(HWND window);

// One of each per process, made by the first attach and made again only
// when the scale changes.
extern HFONT normalFont;
extern HFONT underlineFont;
// The buttons' words: the screen's face, at its own height (buttonWordHeight
// at 1x), whatever the screen's texts are enlarged to.
extern HFONT buttonFont;
extern HCURSOR handCursor;
extern COLORREF statusTextColor;
