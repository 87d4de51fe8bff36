#include "bitmap_button.h"
#include "script_font.h"
#include "skin_bitmap.h"
#include "skin_scale.h"
#include "skin_window.h"
#include "base/wide_text.h"
#include <new>

static SkinBitmap *buttonImage(SkinSurface *surface, unsigned id)
{
    return id ? new (std::nothrow) SkinBitmap(surface->instance, surface->windowDC, id, &bitmapCache, surface->percent,
                                              surface->pictureSet)
              : nullptr;
}

BitmapButton::BitmapButton(SkinSurface *surface, const RECT *origin, unsigned normalId, unsigned pressedId,
                           int commandId, const char *statusText, const char *caption, const RECT *captionRect)
    : SkinControl(surface, statusText), normalImage(nullptr), pressedImage(nullptr), mouseState(mouseIdle),
      drawX(origin->left), drawY(origin->top), buttonRect(*origin), captionRect(), directDraw(0), pressedOffset(0),
      normalId(normalId), pressedId(pressedId), wordColor(0)
{
    word[0] = 0;
    wideFromUtf8(this->caption, caption ? caption : "");
    if (captionRect) {
        const RECT &c = *captionRect;
        this->captionRect.left = drawX + c.left;
        this->captionRect.top = drawY + c.top;
        this->captionRect.right = drawX + c.left + c.right;
        this->captionRect.bottom = drawY + c.top + c.bottom;
    } else {
        this->caption[0] = 0;
    }
    place(drawX, drawY);
    this->commandId = commandId;
}

// Without a picture the button keeps the size its origin gave it.
void BitmapButton::place(int x, int y)
{
    int width = buttonRect.right - buttonRect.left - pressedOffset;
    int height = buttonRect.bottom - buttonRect.top - pressedOffset;
    OffsetRect(&captionRect, x - drawX, y - drawY);
    drawX = x;
    drawY = y;
    delete pressedImage;
    delete normalImage;
    normalImage = buttonImage(surface, normalId);
    pressedImage = buttonImage(surface, pressedId);
    if (normalImage) {
        width = normalImage->width;
        height = normalImage->height;
    }
    // One picture for both looks: pressed, it moves a pixel (at 1x) right
    // and down.
    pressedOffset = normalId == pressedId ? scaleLength(1, surface->percent) : 0;
    SetRect(&buttonRect, x, y, x + width + pressedOffset, y + height + pressedOffset);
}

BitmapButton::~BitmapButton()
{
    delete pressedImage;
    delete normalImage;
}

// Strict on all four sides, unlike the inclusive test of the other controls.
int BitmapButton::hitTest(LPARAM lParam, int x0, int y0) const
{
    int x = LOWORD(lParam), y = HIWORD(lParam);
    int width = buttonRect.right - buttonRect.left, height = buttonRect.bottom - buttonRect.top;
    return x0 < x && x < x0 + width && y0 < y && y < y0 + height;
}

// Moving out while held cancels the press, so the release then does nothing.
// The release itself is not point-tested: after a press it fires wherever it
// happens. Only the release that fires is handled.
int BitmapButton::handleMouse(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    bool inside = hitTest(lParam, drawX, drawY) != 0;
    switch (message & 0xFFFF) {
    case WM_MOUSEMOVE:
        if (inside) {
            showStatus(1);
        } else {
            if (mouseState == mousePressed) {
                drawPressed(false);
                mouseState = mouseIdle;
            }
            showStatus(0);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (inside) {
            drawPressed(true);
            mouseState = mousePressed;
        }
        return 0;
    case WM_LBUTTONUP:
        if (mouseState == mousePressed) {
            drawPressed(false);
            notify(window);
            mouseState = mouseFired;
            return 1;
        }
        mouseState = mouseIdle;
        return 0;
    }
    return 0;
}

void BitmapButton::drawCaption(HDC dc)
{
    if (!caption[0])
        return;
    HDC buffer = surface->backBufferDC;
    surface->tileBackground(buffer, captionRect);
    drawString(buffer, captionRect.left, captionRect.top, caption);
    blitRect(dc, buffer, captionRect);
}

// Halves towards the left and up, also for a word larger than its picture.
static int halfDown(int n)
{
    return (n - (n < 0 ? 1 : 0)) / 2;
}

POINT centredWordOrigin(int x, int y, int width, int height, SIZE size)
{
    POINT at = {x + halfDown(width - (int)size.cx), y + halfDown(height - (int)size.cy)};
    return at;
}

void drawCentredWord(HDC dc, int x, int y, int width, int height, const wchar_t *word)
{
    int length = lstrlenW(word);
    SIZE size = {};
    GetTextExtentPoint32W(dc, word, length, &size);
    POINT at = centredWordOrigin(x, y, width, height, size);
    int keptMode = SetBkMode(dc, TRANSPARENT);
    if (scriptTextOptions() & ETO_RTLREADING) {
        // Shaped right-to-left text is narrower than its letters measured
        // one by one: the system centres what it draws.
        UINT keptAlign = SetTextAlign(dc, TA_CENTER | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(dc, x + halfDown(width), at.y, scriptTextOptions(), nullptr, word, (UINT)length, nullptr);
        SetTextAlign(dc, keptAlign);
    } else {
        drawString(dc, at.x, at.y, word);
    }
    SetBkMode(dc, keptMode);
}

// In the skin's button font, over the picture drawn at (x, y).
void BitmapButton::drawWord(HDC dc, const SkinBitmap *image, int x, int y)
{
    if (!word[0] || !buttonFont)
        return;
    HGDIOBJ kept = SelectObject(dc, buttonFont);
    COLORREF keptColor = SetTextColor(dc, wordColor);
    drawCentredWord(dc, x, y, image->width, image->height, word);
    SetTextColor(dc, keptColor);
    SelectObject(dc, kept);
}

// The image and its word over the background in the back buffer, then the
// whole button rectangle to dc in one copy.
void BitmapButton::composeImage(HDC dc, const SkinBitmap *image, int x, int y)
{
    HDC buffer = surface->backBufferDC;
    surface->tileBackground(buffer, buttonRect);
    image->drawTransparent(buffer, x, y, 0, 0);
    drawWord(buffer, image, x, y);
    blitRect(dc, buffer, buttonRect);
}

// At once on the window, through the back buffer also for a direct-drawing
// button.
void BitmapButton::drawPressed(bool pressed)
{
    if (!normalImage || !pressedImage)
        return;
    if (pressed)
        composeImage(surface->windowDC, pressedImage, drawX + pressedOffset, drawY + pressedOffset);
    else
        composeImage(surface->windowDC, normalImage, drawX, drawY);
    drawCaption(surface->windowDC);
}

// Always the normal image, whatever the mouse state. Hidden, the button is
// erased by the background; its caption is drawn either way.
void BitmapButton::paint(HDC dc)
{
    if (!visible)
        surface->tileBackground(dc, buttonRect);
    else if (normalImage && directDraw) {
        normalImage->drawTransparentDirect(dc, drawX, drawY, 0, 0);
        drawWord(dc, normalImage, drawX, drawY);
    }
    else if (normalImage)
        composeImage(dc, normalImage, drawX, drawY);
    drawCaption(dc);
}

// Space held shows the pressed look; its release fires, like the mouse's.
int BitmapButton::keyPress(HWND window, bool down)
{
    if (down) {
        drawPressed(true);
        mouseState = mousePressed;
        return 0;
    }
    if (mouseState != mousePressed)
        return 0;
    drawPressed(false);
    notify(window);
    mouseState = mouseFired;
    return 1;
}

void BitmapButton::describe(ControlDescription &description) const
{
    description.kind = ControlDescription::pushButton;
    description.name = caption[0] ? caption : accessName;
    description.rect = buttonRect;
    description.checked = false;
}
