/*
 * Draws text with GDI on a fresh copy of the background picture and lists the pixels that changed,
 * so that a test can set this list against one read from a real window. Both lists come from the
 * same pixel comparison with the same background, which is itself never drawn on.
 */
#include "text_shape.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "test_support.h"

TextShape::TextShape(HMODULE image, int width, int height)
    : dc(CreateCompatibleDC(nullptr)), bitmap(loadSkinPicture(image, IDB_BACKGROUND)), width(width), height(height)
{
    SelectObject(dc, bitmap);
}

TextShape::~TextShape()
{
    // The DC goes first: GDI does not delete a bitmap still selected into one.
    DeleteDC(dc);
    DeleteObject(bitmap);
}

PixelShape TextShape::changed(HDC shot, HDC background, const RECT &area)
{
    PixelShape points;
    // Row by row, right and bottom excluded: this fixed order lets two shapes be compared with ==.
    for (int y = area.top; y < area.bottom; y++)
        for (int x = area.left; x < area.right; x++)
            if (GetPixel(shot, x, y) != GetPixel(background, x, y))
                points.emplace_back(x, y);
    return points;
}

static void drawText(HDC dc, int x, int y, const std::wstring &text, bool measured, bool rightToLeft)
{
    std::vector<INT> ends(text.size() + 1), widths(text.size() + 1);
    SIZE extent = {};
    if (rightToLeft) {
        // With TA_RIGHT, x is where the text ends; `measured` has no effect on this branch.
        UINT kept = SetTextAlign(dc, TA_RIGHT | TA_TOP | TA_NOUPDATECP);
        ExtTextOutW(dc, x, y, ETO_RTLREADING, nullptr, text.c_str(), (UINT)text.size(), nullptr);
        SetTextAlign(dc, kept);
    } else if (measured && GetTextExtentExPointW(dc, text.c_str(), (int)text.size(), 0, nullptr, ends.data(), &extent)) {
        // The ends are running totals, so ends of 5, 12, 18 give widths of 5, 7, 6.
        for (size_t i = 0; i < text.size(); i++)
            widths[i] = ends[i] - (i ? ends[i - 1] : 0);
        ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), (UINT)text.size(), widths.data());
    } else {
        ExtTextOutW(dc, x, y, 0, nullptr, text.c_str(), (UINT)text.size(), nullptr);
    }
}

// What `draw` changes on a copy of the background, in `font`.
template <class Draw> static PixelShape drawnOnCopy(const TextShape &shape, const RECT &area, HFONT font, Draw draw)
{
    HDC copy = CreateCompatibleDC(shape.dc);
    // Made from shape.dc, which has the picture selected: a new memory DC holds a monochrome
    // bitmap, and one compatible with it would lose the colours.
    HBITMAP copyBitmap = CreateCompatibleBitmap(shape.dc, shape.width, shape.height);
    HGDIOBJ kept = SelectObject(copy, copyBitmap);
    BitBlt(copy, 0, 0, shape.width, shape.height, shape.dc, 0, 0, SRCCOPY);
    SelectObject(copy, font);
    SetBkMode(copy, TRANSPARENT);
    SetTextColor(copy, 0x0000FF);
    draw(copy);
    PixelShape points = TextShape::changed(copy, shape.dc, area);
    SelectObject(copy, kept);
    DeleteObject(copyBitmap);
    DeleteDC(copy);
    return points;
}

PixelShape TextShape::drawn(int x, int y, const std::wstring &text, const RECT &area, HFONT font, bool measured)
{
    return drawnOnCopy(*this, area, font, [&](HDC copy) { drawText(copy, x, y, text, measured, rightToLeft); });
}

PixelShape TextShape::drawnLines(int x, const int *ys, const std::wstring *texts, int count, const RECT &area,
                                 HFONT font)
{
    return drawnOnCopy(*this, area, font, [&](HDC copy) {
        for (int i = 0; i < count; i++)
            drawText(copy, x, ys[i], texts[i], false, rightToLeft);
    });
}

PixelShape shapeOnWindow(HWND window, const TextShape &background, const RECT &area, const PixelShape &awaited)
{
    PixelShape points;
    // The result is ignored: when time runs out, `points` still holds the last reading.
    waitUntil([&] {
        HDC windowDC = GetDC(window);
        points = TextShape::changed(windowDC, background.dc, area);
        ReleaseDC(window, windowDC);
        return points == awaited;
    });
    return points;
}
