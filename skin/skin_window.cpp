#include "skin_window.h"
#include "script_font.h"
#include "skin_bitmap.h"
#include "skin_control.h"
#include "skin_scale.h"
#include "base/wide_text.h"
#include "resources/resource_ids.h"
#include <new>

SkinSurface skinSurface;

HFONT normalFont;
HFONT underlineFont;
HFONT buttonFont;
HCURSOR handCursor;
COLORREF statusTextColor;

bool SkinSurface::addControl(SkinControl *control)
{
    if (controlCount < 0 || controlCount >= controlCapacity)
        return false;
    controls[controlCount++] = control;
    return true;
}

void SkinSurface::tileBackground(HDC dc, const RECT &area) const
{
    if (background)
        background->tile(dc, area.left, area.top, area.right, area.bottom);
}

// The hand of the scale's set, at the scale's size; a scale between sets
// takes the larger set's, made smaller by the system. At 1x the shared
// cursor, as always, where the system's cursors are of the 1x size: where
// they are not (a system of a higher DPI), it would come at theirs.
static bool handShared = true;
enum { handOneSize = 32 };

static HCURSOR loadHandCursor(HINSTANCE instance, unsigned cursorId, int percent)
{
    handShared = percent == 100 && GetSystemMetrics(SM_CXCURSOR) == handOneSize;
    if (handShared)
        return LoadCursorA(instance, MAKEINTRESOURCEA(cursorId));
    int carried[knownScaleCount];
    int set = pictureSetFor(percent, carried, carriedPictureSets(instance, carried));
    int size = scaleLength(handOneSize, percent);
    HCURSOR cursor =
        (HCURSOR)LoadImageA(instance, MAKEINTRESOURCEA(SCALED_PICTURE_ID(cursorId, set)), IMAGE_CURSOR, size, size, 0);
    if (!cursor) {
        handShared = true;
        cursor = LoadCursorA(instance, MAKEINTRESOURCEA(cursorId));
    }
    return cursor;
}

int windowDpi(HWND window)
{
    typedef UINT(WINAPI * DpiForWindow)(HWND);
    HMODULE user = GetModuleHandleA("user32.dll");
    FARPROC found = user ? GetProcAddress(user, "GetDpiForWindow") : nullptr;
    if (found) {
        UINT dpi = ((DpiForWindow)(void *)found)(window);
        if (dpi)
            return (int)dpi;
    }
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

SkinWindow::SkinWindow(SkinSurface *surface, HINSTANCE instance)
    : surface(surface), paintRecord(), windowRect(), backBufferBitmap(nullptr)
{
    surface->instance = instance;
    surface->controlCount = 0;
    surface->windowDC = nullptr;
    surface->backBufferDC = nullptr;
    surface->background = nullptr;
}

SkinWindow::~SkinWindow()
{
    release();
}

void SkinWindow::attach(HWND window, unsigned backgroundId, unsigned cursorId, const RECT *statusLineRect)
{
    surface->window = window;
    int fontHeight = scaleLength(13, surface->percent);
    if (!normalFont)
        normalFont = createSkinFont(L"MS Sans Serif", fontHeight, 0);
    if (!underlineFont)
        underlineFont = createSkinFont(L"MS Sans Serif", fontHeight, 1);
    if (!buttonFont)
        buttonFont = createSkinFont(L"MS Sans Serif", scaleLength(buttonWordHeight, surface->percent), 0);
    if (!handCursor)
        handCursor = loadHandCursor(surface->instance, cursorId & 0xFFFF, surface->percent);

    if (statusLineRect)
        surface->statusLineRect = *statusLineRect;
    else
        SetRectEmpty(&surface->statusLineRect);

    // Attaching again replaces the back buffer and the background: the old
    // ones would otherwise stay allocated with nothing referring to them.
    releaseDrawing();
    createBackBuffer(window);

    HDC dc = surface->windowDC ? surface->windowDC : GetDC(window);
    surface->background =
        new (std::nothrow) SkinBitmap(surface->instance, dc, backgroundId, &bitmapCache, surface->percent,
                                      surface->pictureSet);
    if (dc != surface->windowDC)
        ReleaseDC(window, dc);
}

void SkinWindow::rescale(HWND window, PictureChoice choice, unsigned backgroundId, unsigned cursorId)
{
    surface->percent = choice.percent;
    surface->pictureSet = choice.set;
    // The back buffer holds the old font: it goes first.
    releaseDrawing();
    if (normalFont)
        DeleteObject(normalFont);
    if (underlineFont)
        DeleteObject(underlineFont);
    if (buttonFont)
        DeleteObject(buttonFont);
    if (handCursor && !handShared)
        DestroyCursor(handCursor);
    normalFont = underlineFont = buttonFont = nullptr;
    handCursor = nullptr;
    attach(window, backgroundId, cursorId, &surface->statusLineRect);
}

// The back buffer covers the window: the client area plus the right and
// bottom borders, when the window has any.
void SkinWindow::createBackBuffer(HWND window)
{
    GetWindowRect(window, &windowRect);
    POINT corner = {windowRect.right, windowRect.bottom};
    ScreenToClient(window, &corner);
    windowRect.left = 0;
    windowRect.top = 0;
    windowRect.right = corner.x;
    windowRect.bottom = corner.y;

    HDC dc = GetDC(window);
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = windowRect.right;
    header.biHeight = -windowRect.bottom;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    backBufferBitmap = CreateDIBitmap(dc, &header, 0, nullptr, (const BITMAPINFO *)&header, DIB_RGB_COLORS);
    surface->backBufferDC = CreateCompatibleDC(dc);
    SelectObject(surface->backBufferDC, backBufferBitmap);
    // The back buffer keeps this font for its life: nothing selects another.
    if (normalFont)
        SelectObject(surface->backBufferDC, normalFont);
    SetBkMode(surface->backBufferDC, TRANSPARENT);
    ReleaseDC(window, dc);
}

void SkinWindow::remakeBackBuffer(HWND window)
{
    if (surface->backBufferDC)
        DeleteDC(surface->backBufferDC);
    surface->backBufferDC = nullptr;
    if (backBufferBitmap)
        DeleteObject(backBufferBitmap);
    backBufferBitmap = nullptr;
    createBackBuffer(window);
}

HFONT SkinWindow::createSkinFont(const wchar_t *faceName, int height, BYTE underline)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfUnderline = underline;
    wideAppend(font.lfFaceName, LF_FACESIZE, faceName);
    applyScriptFont(font);  // the language's face, where the skin's lacks its characters
    return CreateFontIndirectW(&font);
}

HDC SkinWindow::takeWindowDC(HWND window)
{
    HDC dc = GetDC(window);
    surface->windowDC = dc;
    SelectObject(dc, normalFont);
    SetBkMode(dc, TRANSPARENT);
    return dc;
}

void SkinWindow::returnWindowDC(HWND window)
{
    if (surface->windowDC)
        ReleaseDC(window, surface->windowDC);
    surface->windowDC = nullptr;
}

HDC SkinWindow::beginPaint()
{
    if (pausesBeforePaint)
        Sleep(paintPauseMs);
    // Taken before BeginPaint empties it. Two small areas far apart have a
    // bounding rectangle that can span a child window (the folder chooser),
    // which the window's DC does not leave out.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    int kind = GetUpdateRgn(surface->window, update, FALSE);
    BeginPaint(surface->window, &paintRecord);
    // All drawing goes to a DC of our own, not to the one in the paint
    // record, clipped as that one is.
    HDC dc = takeWindowDC(surface->window);
    if (kind == SIMPLEREGION || kind == COMPLEXREGION)
        SelectClipRgn(dc, update);
    DeleteObject(update);
    return dc;
}

// The background over the painted area and every visible control, all
// clipped to the update region.
void SkinWindow::paintSurface()
{
    surface->tileBackground(surface->windowDC, paintRecord.rcPaint);
    for (int i = 0; i < surface->controlCount; i++) {
        SkinControl *control = surface->controls[i];
        if (control && control->visible && control->dimmed)
            control->paintDimmed(surface->windowDC);
        else if (control && control->visible)
            control->paint(surface->windowDC);
    }
}

void SkinWindow::drawText(int x, int y, const wchar_t *text)
{
    if (surface->windowDC)
        drawString(surface->windowDC, x, y, text);
}

void SkinWindow::drawTextEndingAt(int right, int y, const wchar_t *text)
{
    if (surface->windowDC)
        drawStringEndingAt(surface->windowDC, right, y, text);
}

void SkinWindow::endPaint()
{
    SelectClipRgn(surface->windowDC, nullptr);
    ReleaseDC(surface->window, surface->windowDC);
    surface->windowDC = nullptr;
    EndPaint(surface->window, &paintRecord);
}

void SkinWindow::drawStatusLine(const wchar_t *text)
{
    const RECT &line = surface->statusLineRect;
    HDC buffer = surface->backBufferDC;
    if (!buffer || IsRectEmpty(&line))
        return;
    bool lent = !surface->windowDC;
    if (lent)
        takeWindowDC(surface->window);
    surface->tileBackground(buffer, line);
    SetTextColor(buffer, statusTextColor);
    drawLineText(buffer, line, text, surface->rightToLeft);
    blitRect(surface->windowDC, buffer, line);
    if (lent)
        returnWindowDC(surface->window);
}

int progressFillWidth(int inner, int percent)
{
    if (inner <= 0 || percent <= 0)
        return 0;
    if (percent >= 100)
        return inner;
    return (int)((long long)inner * percent / 100);
}

RECT progressFillRect(const RECT &bar, int percent, bool fromRight)
{
    RECT filled = {bar.left + SkinWindow::progressBarInset, bar.top + SkinWindow::progressBarInset,
                   bar.right - SkinWindow::progressBarInset, bar.bottom - SkinWindow::progressBarInset};
    int width = progressFillWidth(filled.right - filled.left, percent);
    if (fromRight)
        filled.left = filled.right - width;
    else
        filled.right = filled.left + width;
    return filled;
}

// A one-pixel frame in the status line's colour, filled from where the
// screen reads from.
void SkinWindow::drawProgressBar(const RECT &bar, int percent)
{
    HDC buffer = surface->backBufferDC;
    if (!buffer || IsRectEmpty(&bar))
        return;
    bool lent = !surface->windowDC;
    if (lent)
        takeWindowDC(surface->window);
    surface->tileBackground(buffer, bar);
    if (percent >= 0) {
        HBRUSH ink = CreateSolidBrush(statusTextColor);
        FrameRect(buffer, &bar, ink);
        RECT filled = progressFillRect(bar, percent, surface->rightToLeft);
        if (filled.right > filled.left)
            FillRect(buffer, &filled, ink);
        DeleteObject(ink);
    }
    blitRect(surface->windowDC, buffer, bar);
    if (lent)
        returnWindowDC(surface->window);
}

// Mouse messages only (move, and down, up and double-click of the three
// buttons; not the wheel), offered to the enabled controls in creation order
// until one takes it. Each control tests the position itself.
int SkinWindow::routeMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    UINT number = message & 0xFFFF;
    if (number == WM_MOUSELEAVE) {
        leaveTracked = false;
        // Over the window's own background, which moves the window, the
        // pointer has not left: its moves there come as below.
        POINT cursor;
        if (GetCursorPos(&cursor) && WindowFromPoint(cursor) == window)
            return 0;
        // No client point lies there: every control sees the pointer outside.
        message = WM_MOUSEMOVE;
        number = WM_MOUSEMOVE;
        lParam = MAKELPARAM(0xFFFF, 0xFFFF);
    } else if (number == WM_NCMOUSEMOVE && wParam == HTCAPTION) {
        // The background that moves the window: a move where no control is.
        POINT at = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
        ScreenToClient(window, &at);
        message = WM_MOUSEMOVE;
        number = WM_MOUSEMOVE;
        wParam = 0;
        lParam = MAKELPARAM(at.x, at.y);
    } else if (number == WM_MOUSEMOVE && !leaveTracked) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, window, 0};
        leaveTracked = TrackMouseEvent(&track) != 0;
    }
    if (number < WM_MOUSEMOVE || number > WM_MBUTTONDBLCLK)
        return 0;
    if (surface->controlCount <= 0)
        return 0;
    takeWindowDC(window);
    int taken = 0;
    for (int i = 0; i < surface->controlCount && !taken; i++) {
        SkinControl *control = surface->controls[i];
        if (control && control->enabled && !control->dimmed && control->handleMouse(window, message, wParam, lParam))
            taken = 1;
    }
    returnWindowDC(window);
    return taken;
}

// A control covers its place as readers are given it, with the right and
// bottom edges that the inclusive point tests count in.
SkinControl *SkinWindow::controlAt(POINT at) const
{
    for (int i = 0; i < surface->controlCount; i++) {
        SkinControl *control = surface->controls[i];
        if (!control || !control->enabled || !control->visible)
            continue;
        ControlDescription description = {};
        control->describe(description);
        RECT place = description.rect;
        if (IsRectEmpty(&place))
            continue;
        place.right++;
        place.bottom++;
        if (PtInRect(&place, at))
            return control;
    }
    return nullptr;
}

void SkinWindow::releaseDrawing()
{
    delete surface->background;
    surface->background = nullptr;
    if (surface->backBufferDC)
        DeleteDC(surface->backBufferDC);
    surface->backBufferDC = nullptr;
    // After the DC, so the bitmap is selected nowhere when it goes.
    if (backBufferBitmap)
        DeleteObject(backBufferBitmap);
    backBufferBitmap = nullptr;
}

// Both the program's shutdown and the destructor run this, so everything
// released is also forgotten. The window itself has gone by now; the fonts
// and the cursor stay for the rest of the process.
void SkinWindow::release()
{
    releaseDrawing();
    for (int i = 0; i < surface->controlCount; i++) {
        delete surface->controls[i];
        surface->controls[i] = nullptr;
    }
    surface->controlCount = 0;
}
