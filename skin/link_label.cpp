#include "link_label.h"
#include "skin_bitmap.h"
#include "skin_window.h"
#include "base/wide_text.h"

// Until the first paint measures the text, the link is the single point at
// its origin.
LinkLabel::LinkLabel(SkinSurface *surface, const RECT *origin, const char *text, int commandId,
                     const char *statusText)
    : SkinControl(surface, statusText), visited(0)
{
    linkRect.left = origin->left;
    linkRect.top = origin->top;
    linkRect.right = origin->left;
    linkRect.bottom = origin->top;
    wideFromUtf8(linkText, text ? text : "");
    this->commandId = commandId;
}

void LinkLabel::place(int x, int y)
{
    SetRect(&linkRect, x, y, x, y);
}

// The text is drawn over whatever dc shows, in its background mode. The DC
// keeps its font but is left with black text.
void LinkLabel::paint(HDC dc)
{
    HGDIOBJ kept = SelectObject(dc, underlineFont);
    SetTextColor(dc, visited ? visitedColour : freshColour);
    if (endsAtOrigin) {
        // Placed by its right end, which the first paint's left edge keeps.
        int right = linkRect.left == linkRect.right ? linkRect.left : linkRect.right;
        SIZE extent = {};
        GetTextExtentPoint32W(dc, linkText, lstrlenW(linkText), &extent);
        drawStringEndingAt(dc, right, linkRect.top, linkText);
        SetRect(&linkRect, right - extent.cx, linkRect.top, right, linkRect.top + extent.cy);
    } else {
        SIZE extent = drawMeasuredString(dc, linkRect.left, linkRect.top, linkText);
        linkRect.right = linkRect.left + extent.cx;
        linkRect.bottom = linkRect.top + extent.cy;
    }
    SetTextColor(dc, 0);
    SelectObject(dc, kept);
}

// A click posts at once; the new colour shows at the next paint.
int LinkLabel::handleMouse(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (!hitTest(linkRect, lParam)) {
        if ((message & 0xFFFF) == WM_MOUSEMOVE)
            showStatus(0);
        return 0;
    }
    switch (message & 0xFFFF) {
    case WM_MOUSEMOVE:
        showStatus(1);
        SetCursor(handCursor);
        return 1;
    case WM_LBUTTONDOWN:
        visited = 1;
        notify(window);
        return 1;
    }
    return 0;
}

// The key's release follows the link, as a click does.
int LinkLabel::keyPress(HWND window, bool down)
{
    if (down)
        return 0;
    visited = 1;
    notify(window);
    return 1;
}

void LinkLabel::describe(ControlDescription &description) const
{
    description.kind = ControlDescription::link;
    description.name = linkText;
    description.rect = linkRect;
    description.checked = false;
}
