#include "value_selector.h"
#include "skin_bitmap.h"
#include "skin_window.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include <new>

ValueSelector::ValueSelector(SkinSurface *surface, const RECT *rect, unsigned stripId, DWORD captionOffset,
                             const char *caption, int minimum, int maximumArgument, const char *statusText,
                             int commandId, int modeFlags, const char *componentName)
    : SkinControl(surface, statusText), value(minimum), frameRect(*rect), modeFlags(modeFlags), stripImage(nullptr),
      minimum(minimum), maximum(0), pressedFrameMode(0), captionDX(0), captionDY(0)
{
    textCopy(this->componentName, componentName ? componentName : "");
    this->stripId = stripId;
    place(rect->left, rect->top, captionOffset);
    this->commandId = commandId;
    if (maximumArgument > 0) {
        maximum = maximumArgument;
    } else {
        maximum = -maximumArgument;
        pressedFrameMode = 1;
    }
    wideFromUtf8(this->caption, caption ? caption : "");
}

void ValueSelector::place(int left, int top, DWORD captionOffset)
{
    delete stripImage;
    stripImage = new (std::nothrow)
        SkinBitmap(surface->instance, surface->windowDC, stripId, &bitmapCache, surface->percent, surface->pictureSet);
    // The frame is a square of the strip's height.
    int h = stripImage ? stripImage->height : 0;
    SetRect(&frameRect, left, top, left + h, top + h);
    captionDX = (int)(captionOffset >> 16) - 0x8000;
    captionDY = (int)(captionOffset & 0xFFFF) - 0x8000;
}

ValueSelector::~ValueSelector()
{
    delete stripImage;
}

// Past the maximum comes the minimum; below 0 (not below the minimum) comes
// the maximum.
void ValueSelector::step(int delta)
{
    value += delta;
    if (value > maximum)
        value = minimum;
    if (value < 0)
        value = maximum;
}

// The frame goes through the back buffer; the caption straight onto dc, in
// its font, colour and background mode, over what is already there. A value
// without a frame in the strip draws nothing at all. Hidden, the selector
// erases its frame, like a hidden button; its caption goes with the next
// paint cycle (the drawn text can reach past its measured extent, so no
// rectangle here would reliably cover it).
void ValueSelector::paint(HDC dc)
{
    if (!visible) {
        surface->tileBackground(dc, frameRect);
        return;
    }
    if (!stripImage)
        return;
    int h = stripImage->height;
    int start = value * h, end = start + h;
    if (start < 0 || end > stripImage->width)
        return;
    stripImage->drawColumns(surface->backBufferDC, start, frameRect.left, end, frameRect.top);
    blitRect(dc, surface->backBufferDC, frameRect);
    // Within its measure, which extent() gives readers and the focus mark.
    if (captionBefore)
        drawStringEndingAt(dc, frameRect.right - captionDX, frameRect.top - captionDY, caption);
    else
        drawMeasuredString(dc, frameRect.left + captionDX, frameRect.top - captionDY, caption);
}

// In pressed-frame mode a press shows the odd (pressed) frame and the release
// on the selector settles on the next even value; any message that reaches
// the selector outside its frame steps an odd value back instead, and then
// nothing is posted. Without that mode every press steps and posts at once.
int ValueSelector::handleMouse(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    UINT number = message & 0xFFFF;
    if (!hit(lParam)) {
        if (number == WM_MOUSEMOVE)
            showStatus(0);
        if (pressedFrameMode && value % 2 != 0) {
            value--;
            paint(surface->windowDC);
        }
        return 0;
    }
    switch (number) {
    case WM_MOUSEMOVE:
        showStatus(1);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        step(number == WM_LBUTTONDOWN ? 1 : -1);
        paint(surface->windowDC);
        if (!pressedFrameMode)
            notify(window);
        return 1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (!pressedFrameMode || value % 2 == 0)
            return 0;
        step(number == WM_LBUTTONUP ? 1 : -1);
        paint(surface->windowDC);
        notify(window);
        return 1;
    }
    return 0;
}

// Like a left click: the press shows the pressed frame, the release settles
// on the next value and posts.
int ValueSelector::keyPress(HWND window, bool down)
{
    if (down) {
        if (pressedFrameMode && value % 2 == 0) {
            step(1);
            paint(surface->windowDC);
        }
        return 0;
    }
    if (pressedFrameMode && value % 2 == 0)
        return 0;
    step(1);
    paint(surface->windowDC);
    notify(window);
    return 1;
}

RECT captionPlace(const RECT &frame, int dx, int dy, SIZE text, bool before)
{
    RECT words;
    words.left = before ? frame.right - dx - text.cx : frame.left + dx;
    words.top = frame.top - dy;
    words.right = words.left + text.cx;
    words.bottom = words.top + text.cy;
    return words;
}

// The caption as drawn, measured in the back buffer's font; empty without one.
static RECT captionRect(const ValueSelector &selector)
{
    RECT words = {};
    HDC dc = selector.surface->backBufferDC;
    SIZE text = {};
    const wchar_t *caption = selector.caption;
    if (dc && caption[0] && GetTextExtentPoint32W(dc, caption, lstrlenW(caption), &text))
        words = captionPlace(selector.frameRect, selector.captionDX, selector.captionDY, text,
                             selector.captionBefore);
    return words;
}

RECT ValueSelector::extent() const
{
    RECT area = frameRect, words = captionRect(*this);
    if (!IsRectEmpty(&words))
        UnionRect(&area, &area, &words);
    return area;
}

bool ValueSelector::hit(LPARAM lParam) const
{
    if (hitTest(frameRect, lParam))
        return true;
    RECT words = captionRect(*this);
    POINT at = {LOWORD(lParam), HIWORD(lParam)};
    return PtInRect(&words, at) != 0;
}

void ValueSelector::describe(ControlDescription &description) const
{
    description.kind = ControlDescription::checkButton;
    description.name = caption[0] ? caption : accessName;
    description.rect = extent();
    description.checked = checked();
}
