#include "skin_control.h"
#include "skin_bitmap.h"
#include "skin_window.h"
#include "base/wide_text.h"

SkinControl::SkinControl(SkinSurface *surface, const char *statusText)
    : enabled(1), visible(1), repaintLatch(0), statusShown(0), commandId(0), dimmed(0), surface(surface), registered(0)
{
    accessName[0] = 0;
    wideFromUtf8(this->statusText, statusText ? statusText : "");
    registered = surface->addControl(this) ? 1 : 0;
}

SkinControl::~SkinControl()
{
}

int SkinControl::keyPress(HWND, bool)
{
    return 0;
}

void SkinControl::describe(ControlDescription &description) const
{
    description.kind = ControlDescription::pushButton;
    description.name = accessName;
    SetRectEmpty(&description.rect);
    description.checked = false;
}

void SkinControl::show(bool on)
{
    if (on)
        repaintLatch = 0;
    visible = on ? 1 : 0;
    enabled = on ? 1 : 0;
    repaint();
}

// A hidden control is painted once more, which erases it, and then not
// again until it is shown.
void SkinControl::repaint()
{
    if (repaintLatch)
        return;
    if (surface->windowDC) {
        dimmed && visible ? paintDimmed(surface->windowDC) : paint(surface->windowDC);
    } else {
        HDC dc = GetDC(surface->window);
        SelectObject(dc, normalFont);
        SetBkMode(dc, TRANSPARENT);
        dimmed && visible ? paintDimmed(dc) : paint(dc);
        ReleaseDC(surface->window, dc);
    }
    if (!visible)
        repaintLatch = 1;
}

// The line is composed in the back buffer and reaches the window in one
// copy. A text shows up to its first '@'. A control without a status text
// leaves the line to the others.
void SkinControl::showStatus(int state)
{
    if (state == statusShown || !statusText[0])
        return;
    const RECT &line = surface->statusLineRect;
    HDC buffer = surface->backBufferDC;
    surface->tileBackground(buffer, line);
    SetTextColor(buffer, statusTextColor);
    if (state == 1) {
        wchar_t shown[statusTextSize];
        size_t length = 0;
        for (; length + 1 < statusTextSize && statusText[length] && statusText[length] != L'@'; length++)
            shown[length] = statusText[length];
        shown[length] = 0;
        drawLineText(buffer, line, shown, surface->rightToLeft);
    }
    blitRect(surface->windowDC, buffer, line);
    statusShown = state;
}

void dimPixels(unsigned char *picture, const unsigned char *background, size_t count)
{
    for (size_t i = 0; i < count; i++)
        picture[i] = (unsigned char)((picture[i] + background[i] + 1) / 2);
}

// Composed in the back buffer at the control's own place: the picture over
// the background, then the background alone, both read out and blended.
void SkinControl::paintDimmed(HDC dc)
{
    ControlDescription description = {};
    describe(description);
    RECT area = description.rect;
    area.right++;  // the place's right and bottom edges are inclusive
    area.bottom++;
    HDC buffer = surface->backBufferDC;
    int width = area.right - area.left, height = area.bottom - area.top;
    if (!buffer || width <= 0 || height <= 0) {
        paint(dc);
        return;
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *pictureBits = nullptr, *backgroundBits = nullptr;
    HBITMAP picture = CreateDIBSection(buffer, &info, DIB_RGB_COLORS, &pictureBits, nullptr, 0);
    HBITMAP background = CreateDIBSection(buffer, &info, DIB_RGB_COLORS, &backgroundBits, nullptr, 0);
    HDC work = CreateCompatibleDC(buffer);
    if (picture && background && work) {
        surface->tileBackground(buffer, area);
        paint(buffer);
        HGDIOBJ kept = SelectObject(work, picture);
        BitBlt(work, 0, 0, width, height, buffer, area.left, area.top, SRCCOPY);
        SelectObject(work, background);
        surface->tileBackground(buffer, area);
        BitBlt(work, 0, 0, width, height, buffer, area.left, area.top, SRCCOPY);
        GdiFlush();
        dimPixels((unsigned char *)pictureBits, (const unsigned char *)backgroundBits, (size_t)width * height * 4);
        SelectObject(work, picture);
        BitBlt(dc, area.left, area.top, width, height, work, 0, 0, SRCCOPY);
        SelectObject(work, kept);
    } else {
        paint(dc);
    }
    if (work)
        DeleteDC(work);
    if (picture)
        DeleteObject(picture);
    if (background)
        DeleteObject(background);
}

void SkinControl::notify(HWND window) const
{
    if (commandId)
        PostMessageA(window, WM_SKIN_NOTIFY, (WPARAM)commandId, 0);
}

int SkinControl::hitTest(const RECT &rect, LPARAM lParam)
{
    int x = LOWORD(lParam), y = HIWORD(lParam);
    return rect.left <= x && x <= rect.right && rect.top <= y && y <= rect.bottom;
}
