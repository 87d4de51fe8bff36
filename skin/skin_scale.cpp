/*
 * Turns a DPI into a percentage, picks which carried picture set to draw from, and shrinks pixels
 * to the chosen size. Percentages are integers with 100 as 1x, and scaleLength does the rounding
 * for fitting and picture sizes alike, so the two agree. The choosers read the carried list in
 * whatever order it comes and fall back to 100 or, for pictureChoices, to smaller sets. Nothing
 * here keeps state between calls.
 */
#include "skin_scale.h"

const int knownScales[knownScaleCount] = {100, 125, 150, 200, 250};

int scaleLength(int n, int percent)
{
    return (n * percent + 50) / 100;
}

int percentOfDpi(int dpi)
{
    // 120 DPI gives 12048 / 96 = 125; a DPI of zero or less counts as 1x.
    return dpi > 0 ? (dpi * 100 + 48) / 96 : 100;
}

int layoutPercent(int percent, const int *carried, int count)
{
    // Starting at 100 makes an empty list give 1x.
    int largest = 100;
    for (int i = 0; i < count; i++)
        if (carried[i] > largest)
            largest = carried[i];
    if (percent < 100)
        return 100;
    return percent < largest ? percent : largest;
}

int drawableScales(const int *carried, int count, int *drawable)
{
    // Asking for the largest known scale yields the largest carried set, capped at that scale: 100
    // and 200 carried give 100, 125, 150 and 200.
    int largest = layoutPercent(knownScales[knownScaleCount - 1], carried, count), made = 0;
    for (int percent : knownScales)
        if (percent <= largest)
            drawable[made++] = percent;
    return made;
}

static bool fitsAt(PictureSize one, PictureSize room, int percent)
{
    return scaleLength(one.width, percent) <= room.width && scaleLength(one.height, percent) <= room.height;
}

int fittingPercent(int percent, const int *carried, int count, PictureSize one, PictureSize room)
{
    if (percent <= 100 || fitsAt(one, room, percent))
        return percent;
    // 1x is the fallback and is never tested against the room.
    int best = 100;
    for (int i = 0; i < count; i++)
        if (carried[i] > best && carried[i] < percent && fitsAt(one, room, carried[i]))
            best = carried[i];
    return best;
}

int pictureSetFor(int percent, const int *carried, int count)
{
    int best = 0;
    for (int i = 0; i < count; i++)
        if (carried[i] >= percent && (!best || carried[i] < best))
            best = carried[i];
    return best ? best : 100;
}

int pictureChoices(int percent, const int *carried, int count, PictureChoice *choices, int capacity)
{
    // Selection by the next larger (then the next smaller) set each time
    // keeps the order whatever the order of `carried`.
    int made = 0, last = 0;
    // The strict comparison with `last` drops duplicates and ends the loop. At 125 with 100, 150
    // and 200 carried, the choices are 150 at 125, 200 at 125, then 100 at 100.
    for (;;) {
        int next = 0;
        for (int i = 0; i < count; i++)
            if (carried[i] >= percent && carried[i] > last && (!next || carried[i] < next))
                next = carried[i];
        if (!next)
            break;
        // A full array loses the least preferred choices, and the count covers only those written.
        if (made < capacity)
            choices[made++] = {next, percent};
        last = next;
    }
    last = percent;
    for (;;) {
        int next = 0;
        for (int i = 0; i < count; i++)
            if (carried[i] < last && carried[i] > next)
                next = carried[i];
        if (!next)
            break;
        if (made < capacity)
            choices[made++] = {next, next};
        last = next;
    }
    return made;
}

PictureSize scaledPictureSize(PictureSize one, int frames, int percent)
{
    PictureSize size;
    size.height = scaleLength(one.height, percent);
    // Built from the rounded height, so frames stay square and start at whole multiples: four
    // 19-pixel frames at 125 make 4 * 24 = 96, where scaling 76 directly would give 95.
    size.width = frames > 1 ? frames * size.height : scaleLength(one.width, percent);
    return size;
}

// How much of source cell j (of `sourceLength` cells) lies in target cell i
// (of `targetLength`), both measured in units of 1 / (source * target).
static int64_t overlap(int i, int j, int sourceLength, int targetLength)
{
    // Shrinking 3 cells to 2, target cell 0 spans 0 to 3 and source cell 1 spans 2 to 4, so they
    // share 1.
    int64_t low = (int64_t)i * sourceLength, high = low + sourceLength;
    int64_t from = (int64_t)j * targetLength, to = from + targetLength;
    int64_t a = low > from ? low : from, b = high < to ? high : to;
    return b > a ? b - a : 0;
}

void downscaleArea(const PixelArea &source, PixelArea &target, bool keyed)
{
    int sw = source.width, sh = source.height, tw = target.width, th = target.height;
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0 || tw > sw || th > sh)
        return;
    for (int ty = 0; ty < th; ty++) {
        // First row rounded down, end row rounded up, so a source row straddling two target rows
        // is read for both.
        int firstRow = (int)((int64_t)ty * sh / th);
        int endRow = (int)(((int64_t)(ty + 1) * sh + th - 1) / th);
        for (int tx = 0; tx < tw; tx++) {
            int firstColumn = (int)((int64_t)tx * sw / tw);
            int endColumn = (int)(((int64_t)(tx + 1) * sw + tw - 1) / tw);
            int64_t sum[3] = {0, 0, 0}, weight = 0, keyWeight = 0;
            for (int sy = firstRow; sy < endRow && sy < sh; sy++) {
                int64_t wy = overlap(ty, sy, sh, th);
                const uint32_t *row = source.pixels + (size_t)sy * source.stride;
                for (int sx = firstColumn; sx < endColumn && sx < sw; sx++) {
                    int64_t w = wy * overlap(tx, sx, sw, tw);
                    if (!w)
                        continue;
                    // The unused top byte must go, or a key pixel would not compare equal.
                    uint32_t p = row[sx] & 0xFFFFFF;
                    if (keyed && p == pictureKey) {
                        keyWeight += w;
                        continue;
                    }
                    sum[0] += w * ((p >> 16) & 0xFF);
                    sum[1] += w * ((p >> 8) & 0xFF);
                    sum[2] += w * (p & 0xFF);
                    weight += w;
                }
            }
            uint32_t result = pictureKey;
            // Three quarters of the whole is three times the rest. The weight test also keeps the
            // divisions below from dividing by zero.
            if (weight > 0 && !(keyed && keyWeight >= 3 * weight)) {
                uint32_t r = (uint32_t)((sum[0] + weight / 2) / weight);
                uint32_t g = (uint32_t)((sum[1] + weight / 2) / weight);
                uint32_t b = (uint32_t)((sum[2] + weight / 2) / weight);
                result = r << 16 | g << 8 | b;
                // Rounding can reach the key without any key pixel: FFFFFE and FFFEFF in equal
                // parts average to FFFFFF.
                if (keyed && result == pictureKey)
                    result = pictureKey - 1;
            }
            target.pixels[(size_t)ty * target.stride + tx] = result;
        }
    }
}
