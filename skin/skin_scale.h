// The screen's scale: lengths and pictures at the window's DPI. Pure number
// and pixel work, which the tests call directly.
#pragma once
#include <stdint.h>

// The scales a picture set can be carried at, in percent, smallest first.
enum { knownScaleCount = 5 };
extern const int knownScales[knownScaleCount];

// The height of a button's word at 1x: smaller than the screen's texts'
// 13, as a word must fit the buttons' 19 x 58 pictures in every language.
enum { buttonWordHeight = 11 };

// A 1x length at the scale, halves up: (n * percent + 50) / 100, as the
// artwork is drawn.
int scaleLength(int n, int percent);

// The scale of a DPI in percent (96 is 100), halves up.
int percentOfDpi(int dpi);

// What the screen is drawn at: never below 1x, and never above the largest
// carried set (a larger picture would only be the largest one enlarged).
int layoutPercent(int percent, const int *carried, int count);

// The known scales the screen can be drawn at sharp from the carried sets:
// every one from 1x up to the largest carried set (one that is not carried
// is made smaller from the next larger). Room for knownScaleCount; returns
// the count.
int drawableScales(const int *carried, int count, int *drawable);

struct PictureSize;

// The scale a window of `one` (its 1x size) is drawn at in `room` (its
// monitor's work area less the window's frame): `percent` where it fits
// there, else the largest carried scale below it that fits; 1x when none
// does (nothing is drawn smaller than the artwork).
int fittingPercent(int percent, const int *carried, int count, PictureSize one, PictureSize room);

// The carried set to draw at the scale from: that scale's own, else the
// nearest larger one (to be scaled down). 100 when none is larger.
int pictureSetFor(int percent, const int *carried, int count);

// One way to draw the screen: the carried set its pictures come from, and
// the scale they are drawn at (the set's own, or a smaller one they are made
// smaller to).
struct PictureChoice {
    int set;
    int percent;
};

// The ways to draw at the scale (as layoutPercent gives it), best first, for
// when a set's pictures cannot be had: the set pictureSetFor gives, then each
// larger carried set made smaller to the scale, nearest first; then each
// smaller set at its own scale (a set is never enlarged), largest first, down
// to the 1x set. Room for `capacity` choices; returns how many there are.
int pictureChoices(int percent, const int *carried, int count, PictureChoice *choices, int capacity);

// A picture's size at the scale, from its 1x size: each length at the scale;
// a strip of `frames` square frames (frames > 1) is that many frames of its
// 1x height at the scale.
struct PictureSize {
    int width, height;
};
PictureSize scaledPictureSize(PictureSize one, int frames, int percent);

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
