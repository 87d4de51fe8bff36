// Where a text drawn on the installer's background changes it: the shape a
// test compares with the window's pixels, whatever the colour. Drawn here
// by GDI's wide call, as the skin draws.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

using PixelShape = std::vector<std::pair<int, int>>;

struct TextShape {
    HDC dc;
    HBITMAP bitmap;
    int width, height;
    // As a right-to-left screen draws: in that reading order, each text
    // ending at its x.
    bool rightToLeft = false;

    // The background picture of `image` (an installer loaded as data), as
    // large as the window's client area.
    TextShape(HMODULE image, int width, int height);
    ~TextShape();
    TextShape(const TextShape &) = delete;
    TextShape &operator=(const TextShape &) = delete;
    bool loaded() const { return bitmap != nullptr; }

    // The pixels of `area` where `shot` differs from `background`.
    static PixelShape changed(HDC shot, HDC background, const RECT &area);
    // The text at (x, y) in `font`: unit by unit at the measured widths
    // when `measured`, as the skin's captions are drawn.
    PixelShape drawn(int x, int y, const std::wstring &text, const RECT &area, HFONT font, bool measured = false);
    // Several lines, the n-th at (x, ys[n]).
    PixelShape drawnLines(int x, const int *ys, const std::wstring *texts, int count, const RECT &area, HFONT font);
};

// What the window shows of `area`, read again until it is `awaited` (or the
// time is up: then what it shows last).
PixelShape shapeOnWindow(HWND window, const TextShape &background, const RECT &area, const PixelShape &awaited);
