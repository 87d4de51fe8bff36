// The screen's scale as numbers and pixels: lengths, the set a scale is
// drawn from, and the area averaging that makes a larger set smaller.
#include "skin/skin_scale.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SkinScale, LengthsRoundHalvesUp)
{
    const struct {
        int n, percent, scaled;
    } cases[] = {
        {13, 100, 13}, {13, 125, 16}, {13, 150, 20}, {13, 200, 26}, {13, 250, 33},
        {63, 125, 79}, {1, 125, 1},   {1, 150, 2},   {2, 125, 3},   {0, 250, 0},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.scaled, scaleLength(c.n, c.percent)) << c.n << " at " << c.percent;
}

TEST(SkinScale, PercentOfDpi)
{
    const int cases[][2] = {{96, 100}, {120, 125}, {144, 150}, {168, 175}, {192, 200}, {240, 250}, {288, 300},
                            {0, 100}};
    for (auto &c : cases)
        EXPECT_EQ(c[1], percentOfDpi(c[0])) << c[0];
}

// The scale drawn at, and the set it is drawn from, for the sets carried.
TEST(SkinScale, SetChosenAtOrAboveTheScale)
{
    const int all[] = {100, 125, 150, 200, 250}, firstAlone[] = {100}, twoSets[] = {100, 200};
    const struct {
        const int *carried;
        int count;
        int percent, layout, set;
    } cases[] = {
        {all, 5, 100, 100, 100},       {all, 5, 125, 125, 125},       {all, 5, 150, 150, 150},
        {all, 5, 175, 175, 200},       {all, 5, 110, 110, 125},       {all, 5, 300, 250, 250},
        {all, 5, 90, 100, 100},        {firstAlone, 1, 150, 100, 100}, {firstAlone, 1, 100, 100, 100},
        {twoSets, 2, 125, 125, 200},   {twoSets, 2, 200, 200, 200},   {twoSets, 2, 250, 200, 200},
    };
    for (auto &c : cases) {
        int layout = layoutPercent(c.percent, c.carried, c.count);
        EXPECT_EQ(c.layout, layout) << c.percent << " of " << c.count << " sets";
        EXPECT_EQ(c.set, pictureSetFor(layout, c.carried, c.count)) << c.percent << " of " << c.count << " sets";
    }
}

// A window too large for its work area at the scale is drawn at the
// largest carried scale below it that fits, never below 1x.
TEST(SkinScale, WindowFitsItsWorkArea)
{
    const int all[] = {100, 125, 150, 200, 250}, shuffled[] = {200, 100, 250, 125, 150}, twoSets[] = {100, 200};
    const PictureSize one = {500, 292};
    const struct {
        const int *carried;
        int count;
        int percent, width, height, fitting;
    } cases[] = {
        {all, 5, 150, 640, 480, 125},    {all, 5, 150, 750, 438, 150},    {all, 5, 150, 749, 438, 125},
        {all, 5, 150, 750, 437, 125},    {shuffled, 5, 250, 1024, 768, 200}, {all, 5, 250, 1280, 1024, 250},
        {all, 5, 175, 800, 600, 150},    {twoSets, 2, 200, 640, 480, 100}, {all, 5, 125, 320, 200, 100},
        {all, 5, 100, 320, 200, 100},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.fitting, fittingPercent(c.percent, c.carried, c.count, one, {c.width, c.height}))
            << c.percent << " in " << c.width << " x " << c.height;
}

// The scales drawn sharp: every known one up to the largest carried set.
TEST(SkinScale, DrawableScalesReachTheLargestSet)
{
    const int all[] = {100, 125, 150, 200, 250}, lean[] = {250, 100, 200}, twoSets[] = {100, 200}, first[] = {100};
    const struct {
        const int *carried;
        int count;
        int drawable[knownScaleCount];
        int drawableCount;
    } cases[] = {
        {all, 5, {100, 125, 150, 200, 250}, 5},
        {lean, 3, {100, 125, 150, 200, 250}, 5},
        {twoSets, 2, {100, 125, 150, 200}, 4},
        {first, 1, {100}, 1},
    };
    for (auto &c : cases) {
        int drawable[knownScaleCount] = {};
        ASSERT_EQ(c.drawableCount, drawableScales(c.carried, c.count, drawable)) << c.count << " sets";
        for (int i = 0; i < c.drawableCount; i++)
            EXPECT_EQ(c.drawable[i], drawable[i]) << c.count << " sets, " << i;
    }
    // A window of two sets too wide at 2x on 640 x 480 is drawn at 1.25x
    // from its 2x set, not at 1x.
    int drawable[knownScaleCount];
    int count = drawableScales(twoSets, 2, drawable);
    EXPECT_EQ(125, fittingPercent(200, drawable, count, {500, 292}, {640, 480}));
}

// The ways to draw when sets cannot be had: the scale's own set (or the next
// larger), each larger one made smaller, nearest first, then each smaller
// one at its own scale, largest first, down to 1x; whatever the order the
// sets are listed in.
TEST(SkinScale, ChoicesFallBackToLargerSetsThenSmallerOnes)
{
    const int all[] = {100, 125, 150, 200, 250}, shuffled[] = {200, 100, 250, 125, 150}, twoSets[] = {100, 200},
              firstAlone[] = {100};
    const struct {
        const int *carried;
        int count;
        int percent;
        std::vector<PictureChoice> choices;
    } cases[] = {
        {all, 5, 200, {{200, 200}, {250, 200}, {150, 150}, {125, 125}, {100, 100}}},
        {shuffled, 5, 200, {{200, 200}, {250, 200}, {150, 150}, {125, 125}, {100, 100}}},
        {all, 5, 100, {{100, 100}, {125, 100}, {150, 100}, {200, 100}, {250, 100}}},
        {all, 5, 175, {{200, 175}, {250, 175}, {150, 150}, {125, 125}, {100, 100}}},
        {all, 5, 250, {{250, 250}, {200, 200}, {150, 150}, {125, 125}, {100, 100}}},
        {twoSets, 2, 200, {{200, 200}, {100, 100}}},
        {twoSets, 2, 125, {{200, 125}, {100, 100}}},
        {twoSets, 2, 100, {{100, 100}, {200, 100}}},
        {firstAlone, 1, 100, {{100, 100}}},
    };
    for (auto &c : cases) {
        PictureChoice made[8];
        int count = pictureChoices(c.percent, c.carried, c.count, made, 8);
        ASSERT_EQ((int)c.choices.size(), count) << c.percent << " of " << c.count << " sets";
        for (int i = 0; i < count; i++) {
            EXPECT_EQ(c.choices[i].set, made[i].set) << "choice " << i << " at " << c.percent;
            EXPECT_EQ(c.choices[i].percent, made[i].percent) << "choice " << i << " at " << c.percent;
        }
    }
    // No more than there is room for, the best first.
    PictureChoice two[2];
    EXPECT_EQ(2, pictureChoices(200, all, 5, two, 2));
    EXPECT_EQ(250, two[1].set);
}

// What each scale's picture must measure, from its 1x size: the check the
// installer holds a set's pictures to.
TEST(SkinScale, PictureSizeAtTheScale)
{
    const struct {
        PictureSize one;
        int frames, percent;
        PictureSize scaled;
    } cases[] = {
        {{500, 292}, 1, 100, {500, 292}},  {{500, 292}, 1, 125, {625, 365}}, {{500, 292}, 1, 200, {1000, 584}},
        {{560, 320}, 1, 200, {1120, 640}}, {{58, 19}, 1, 125, {73, 24}},     {{58, 19}, 1, 250, {145, 48}},
        // Four frames of round(13 x 1.25) = 16, not round(52 x 1.25) = 65.
        {{52, 13}, 4, 125, {64, 16}},      {{52, 13}, 4, 250, {132, 33}},
    };
    for (auto &c : cases) {
        PictureSize scaled = scaledPictureSize(c.one, c.frames, c.percent);
        EXPECT_EQ(c.scaled.width, scaled.width) << c.one.width << " x " << c.one.height << " at " << c.percent;
        EXPECT_EQ(c.scaled.height, scaled.height) << c.one.width << " x " << c.one.height << " at " << c.percent;
    }
}

std::vector<uint32_t> downscaled(std::vector<uint32_t> source, int sw, int sh, int tw, int th, bool keyed)
{
    std::vector<uint32_t> target((size_t)tw * th, 0x123456);
    PixelArea from = {source.data(), sw, sh, sw};
    PixelArea to = {target.data(), tw, th, tw};
    downscaleArea(from, to, keyed);
    return target;
}

TEST(SkinScale, AreaAveraging)
{
    const uint32_t key = pictureKey;
    const struct {
        const char *what;
        std::vector<uint32_t> source;
        int sw, sh, tw, th;
        bool keyed;
        std::vector<uint32_t> target;
    } cases[] = {
        {"one colour stays", {0x204060, 0x204060, 0x204060, 0x204060}, 2, 2, 1, 1, false, {0x204060}},
        {"two halves meet, halves up", {0x000000, 0xFFFFFF}, 2, 1, 1, 1, false, {0x808080}},
        {"each channel on its own", {0xFF0000, 0x0000FF}, 2, 1, 1, 1, false, {0x800080}},
        // Three cells into two: each target cell takes one whole source
        // cell and half of the middle one.
        {"by the area covered", {0x000000, 0x1E1E1E, 0x3C3C3C}, 3, 1, 2, 1, false, {0x0A0A0A, 0x323232}},
        {"same size copies", {0x010203, 0x040506}, 2, 1, 2, 1, true, {0x010203, 0x040506}},
        {"key left out of the mean", {key, 0xFF0000, 0xFF0000, 0xFF0000}, 2, 2, 1, 1, true, {0xFF0000}},
        {"key at half is drawn over", {key, key, 0x00FF00, 0x00FF00}, 2, 2, 1, 1, true, {0x00FF00}},
        {"key at three quarters stays key", {key, key, key, 0x0000FF}, 2, 2, 1, 1, true, {key}},
        {"a mean on the key moves off it", {0xFEFFFF, 0xFFFFFE}, 2, 1, 1, 1, true, {key - 1}},
        {"unkeyed, white is a colour", {key, 0x000000}, 2, 1, 1, 1, false, {0x808080}},
        {"rows and columns", {0x000000, 0x000000, 0x646464, 0x646464, 0x000000, 0x000000, 0x646464, 0x646464},
         4, 2, 2, 1, false, {0x000000, 0x646464}},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.target, downscaled(c.source, c.sw, c.sh, c.tw, c.th, c.keyed)) << c.what;
}

// A larger target is refused: nothing is written.
TEST(SkinScale, NeverEnlarges)
{
    EXPECT_EQ(std::vector<uint32_t>(4, 0x123456), downscaled({0x000000}, 1, 1, 2, 2, false));
}

} // namespace
