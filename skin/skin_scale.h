// The screen's scale: lengths and pictures at the window's DPI. Pure number
// and pixel work, which the tests call directly.
#pragma once
#include <stdint.h>

// The scales a picture set can be carried at, in percent, smallest first.
enum { knownScaleCount = 5 };
extern const int knownScales[knownScaleCount];

// A 1x length at the scale, halves up: (n * percent + 50) / 100, as the
// artwork is drawn.
int scaleLength(int n, int percent);

// The scale of a DPI in percent (96 is 100), halves up.
int percentOfDpi(int dpi);

// What the screen is drawn at: never below 1x, and never above the largest
// carried set (a larger picture would only be the largest one enlarged).
int layoutPercent(int percent, const int *carried, int count);

// The carried set to draw at the scale from: that scale's own, else the
// nearest larger one (to be scaled down). 100 when none is larger.
int pictureSetFor(int percent, const int *carried, int count);

// Pixels are 0x00RRGGBB, rows of `stride` pixels.
struct PixelArea {
    uint32_t *pixels;
    int width, height, stride;
};

// The key colour of keyed pictures: pure white is never drawn.
enum : uint32_t { pictureKey = 0xFFFFFF };

// Area averaging: each target pixel is the mean of the source area it
// covers, each source pixel weighted by the part of it that lies inside.
// Keyed, key pixels take no part in the mean: a target pixel stays the key
// when key pixels cover three quarters of its area or more (so an edge keeps
// its partly covered pixels, as the artwork draws them), and a mean that
// happens to equal the key is moved one step off it. The target is not
// larger.
void downscaleArea(const PixelArea &source, PixelArea &target, bool keyed);
