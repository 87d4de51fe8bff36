// The installers' pictures as the skin loads them from the executable are
// the artwork's own bitmaps, pixel for pixel, and stored packed.
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_scale.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

const bool packing = strcmp(TARNWICK_COMPRESSION, "lzma") == 0;

const struct {
    int id;
    const char *file;
} pictures[] = {
    {IDB_BACKGROUND, "background.bmp"}, {IDB_EXIT_BUTTON, "exit.bmp"}, {IDB_INSTALL_BUTTON, "install.bmp"},
    {IDB_FINISH_BUTTON, "finish.bmp"},  {IDB_LOGO, "logo.bmp"},         {IDB_SELECTOR_STRIP, "selector.bmp"},
};

// Pixels of `a` that `b` does not have; -1 when their formats differ.
int pixelsDiffering(HBITMAP a, HBITMAP b)
{
    BITMAP infoA{}, infoB{};
    if (!GetObjectA(a, sizeof infoA, &infoA) || !GetObjectA(b, sizeof infoB, &infoB) ||
        infoA.bmWidth != infoB.bmWidth || infoA.bmHeight != infoB.bmHeight ||
        infoA.bmBitsPixel != infoB.bmBitsPixel)
        return -1;
    HDC dcA = CreateCompatibleDC(nullptr), dcB = CreateCompatibleDC(nullptr);
    HGDIOBJ oldA = SelectObject(dcA, a), oldB = SelectObject(dcB, b);
    int differing = 0;
    for (int y = 0; y < infoA.bmHeight; y++)
        for (int x = 0; x < infoA.bmWidth; x++)
            differing += GetPixel(dcA, x, y) != GetPixel(dcB, x, y);
    SelectObject(dcA, oldA);
    SelectObject(dcB, oldB);
    DeleteDC(dcA);
    DeleteDC(dcB);
    return differing;
}

void expectArtworkOf(const std::string &exe, const std::string &artwork)
{
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image) << exe;
    for (auto &picture : pictures) {
        EXPECT_EQ(packing, FindResourceA(image, MAKEINTRESOURCEA(picture.id), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE)) !=
                               nullptr) << picture.file;
        EXPECT_EQ(!packing, FindResourceA(image, MAKEINTRESOURCEA(picture.id), RT_BITMAP) != nullptr) << picture.file;
        std::string path = windowsPathOf(artwork + "/" + picture.file);
        HBITMAP drawn = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        HBITMAP loaded = loadSkinPicture(image, picture.id);
        ASSERT_NE(nullptr, drawn) << path;
        ASSERT_NE(nullptr, loaded) << picture.file;
        EXPECT_EQ(0, pixelsDiffering(drawn, loaded)) << picture.file;
        DeleteObject(drawn);
        DeleteObject(loaded);
    }
    FreeLibrary(image);
}

TEST(PackedPictures, DefaultArtworkIsTheResourcesFolders)
{
    expectArtworkOf(setupExePath(), std::string(TARNWICK_SOURCE_DIR) + "/resources");
}

TEST(PackedPictures, MakersArtworkIsItsFolders)
{
    expectArtworkOf(windowsPathOf(WIDE_SETUP_EXE_PATH), WIDE_ARTWORK);
}

std::string everyScaleSetup()
{
    return windowsPathOf(EVERY_SCALE_SETUP_EXE_PATH);
}

// The scales an artwork folder may hold, beside 1x, and their files' names.
const struct {
    int percent;
    const char *suffix;
} scales[] = {{125, "@1.25x"}, {150, "@1.5x"}, {200, "@2x"}, {250, "@2.5x"}};

int scaled(int length, int percent)
{
    return (length * percent + 50) / 100;
}

std::string scaledFile(const char *file, const char *suffix)
{
    std::string name(file);
    return name.insert(name.rfind('.'), suffix);
}

struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // top-down rows, 0x00RRGGBB
    uint32_t at(int x, int y) const { return rgb[(size_t)y * width + x]; }
};

Pixels pixelsOf(HBITMAP bitmap)
{
    Pixels p;
    BITMAP info{};
    if (!GetObjectA(bitmap, sizeof info, &info))
        return p;
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    p.rgb.resize((size_t)p.width * p.height);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(nullptr);
    if (GetDIBits(dc, bitmap, 0, p.height, p.rgb.data(), &bi, DIB_RGB_COLORS) != p.height)
        p.rgb.clear();
    ReleaseDC(nullptr, dc);
    for (auto &v : p.rgb)
        v &= 0xFFFFFF;
    return p;
}

Pixels pixelsOfFile(const std::string &unixPath)
{
    HBITMAP bitmap = (HBITMAP)LoadImageA(nullptr, windowsPathOf(unixPath).c_str(), IMAGE_BITMAP, 0, 0,
                                         LR_LOADFROMFILE);
    Pixels p;
    if (bitmap) {
        p = pixelsOf(bitmap);
        DeleteObject(bitmap);
    }
    return p;
}

Pixels pixelsOfResource(HMODULE image, unsigned id)
{
    HBITMAP bitmap = loadSkinPicture(image, id);
    Pixels p;
    if (bitmap) {
        p = pixelsOf(bitmap);
        DeleteObject(bitmap);
    }
    return p;
}

// The picture enlarged to the size given by repeating pixels.
Pixels nearestUpscale(const Pixels &small, int width, int height)
{
    Pixels big;
    big.width = width;
    big.height = height;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            big.rgb.push_back(small.at(x * small.width / width, y * small.height / height));
    return big;
}

// Neighbours side by side whose colours differ by 64 or more in a channel:
// sharp edges. A drawing at twice the size has about twice as many; an
// enlargement with a smoothing filter loses them.
int hardSteps(const Pixels &p)
{
    int steps = 0;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x + 1 < p.width; x++) {
            uint32_t a = p.at(x, y), b = p.at(x + 1, y);
            for (int shift = 0; shift < 24; shift += 8) {
                int d = (int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF);
                if (d >= 64 || d <= -64) {
                    steps++;
                    break;
                }
            }
        }
    return steps;
}

int differing(const Pixels &a, const Pixels &b)
{
    int n = 0;
    for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); i++)
        n += a.rgb[i] != b.rgb[i];
    return n;
}

bool hasPicture(HMODULE image, unsigned id)
{
    return FindResourceA(image, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE)) ||
           FindResourceA(image, MAKEINTRESOURCEA(id), RT_BITMAP);
}

// Every scaled picture of an installer of every scale is the resources/ folder's
// file of that scale, pixel for pixel, of the 1x picture's size at the scale
// (the selector: four square frames), stored as the 1x one is.
TEST(ScaledPictures, EveryScaleInstallerCarriesEachSet)
{
    HMODULE image = LoadLibraryExA(everyScaleSetup().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    std::string resources = std::string(TARNWICK_SOURCE_DIR) + "/resources/";
    for (auto &scale : scales)
        for (auto &picture : pictures) {
            std::string file = scaledFile(picture.file, scale.suffix);
            unsigned id = SCALED_PICTURE_ID(picture.id, scale.percent);
            EXPECT_EQ(packing, FindResourceA(image, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE)) !=
                                   nullptr) << file;
            Pixels one = pixelsOfResource(image, picture.id);
            Pixels loaded = pixelsOfResource(image, id);
            Pixels drawn = pixelsOfFile(resources + file);
            ASSERT_FALSE(loaded.rgb.empty()) << file;
            int height = scaled(one.height, scale.percent);
            int width = picture.id == IDB_SELECTOR_STRIP ? 4 * height : scaled(one.width, scale.percent);
            EXPECT_EQ(width, loaded.width) << file;
            EXPECT_EQ(height, loaded.height) << file;
            ASSERT_EQ(drawn.rgb.size(), loaded.rgb.size()) << file;
            EXPECT_EQ(0, differing(drawn, loaded)) << file;
        }
    FreeLibrary(image);
}

// Each scaled picture is drawn at its scale, not the 1x picture enlarged:
// a tenth of its pixels or more differ from the 1x one's pixels repeated,
// and its sharp edges grow with the scale. The wordless buttons' only sharp
// edges are their outlines, which a drawing at a scale between whole ones
// smooths: theirs are no fewer than at 1x, as a blurred enlargement's are.
TEST(ScaledPictures, EveryScaleIsDrawnNotEnlarged)
{
    HMODULE image = LoadLibraryExA(everyScaleSetup().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    for (auto &picture : pictures) {
        Pixels one = pixelsOfResource(image, picture.id);
        ASSERT_FALSE(one.rgb.empty()) << picture.file;
        for (auto &scale : scales) {
            Pixels big = pixelsOfResource(image, SCALED_PICTURE_ID(picture.id, scale.percent));
            ASSERT_FALSE(big.rgb.empty()) << picture.file << scale.suffix;
            Pixels enlarged = nearestUpscale(one, big.width, big.height);
            EXPECT_GE(10 * differing(big, enlarged), big.width * big.height) << picture.file << scale.suffix;
            bool button = picture.id == IDB_EXIT_BUTTON || picture.id == IDB_INSTALL_BUTTON ||
                          picture.id == IDB_FINISH_BUTTON;
            if (button)
                EXPECT_GE(hardSteps(big), hardSteps(one)) << picture.file << scale.suffix;
            else
                EXPECT_GE(100 * hardSteps(big), 90 * hardSteps(one) * scale.percent / 100)
                    << picture.file << scale.suffix;
        }
    }
    FreeLibrary(image);
}

// A two-colour cursor resource's size and pixels (0 clear, 1 black, 2
// white), from its group's first image.
struct CursorImage {
    int size = 0;
    std::vector<int> pixels;
};

CursorImage cursorOf(HMODULE image, unsigned id)
{
    CursorImage c;
    HRSRC group = FindResourceA(image, MAKEINTRESOURCEA(id), RT_GROUP_CURSOR);
    if (!group || SizeofResource(image, group) < 6 + 14)
        return c;
    const BYTE *dir = (const BYTE *)LockResource(LoadResource(image, group));
    WORD imageId = *(const WORD *)(dir + 6 + 12);
    HRSRC res = FindResourceA(image, MAKEINTRESOURCEA(imageId), RT_CURSOR);
    if (!res)
        return c;
    const BYTE *data = (const BYTE *)LockResource(LoadResource(image, res));
    DWORD bytes = SizeofResource(image, res);
    const BITMAPINFOHEADER *header = (const BITMAPINFOHEADER *)(data + 4); // after the hot spot
    int size = header->biWidth, stride = (size + 31) / 32 * 4;
    if (header->biBitCount != 1 || header->biHeight != 2 * size || 4 + 40 + 8 + 2 * stride * size > (int)bytes)
        return c;
    const BYTE *colour = data + 4 + 40 + 8, *mask = colour + stride * size;
    c.size = size;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            int at = (size - 1 - y) * stride + x / 8, bit = 7 - x % 8;
            c.pixels.push_back(mask[at] >> bit & 1 ? 0 : 1 + (colour[at] >> bit & 1));
        }
    return c;
}

// The hand at each scale: a cursor of 32 x 32 at that scale, drawn at it:
// its round fingertips and thumb are not the 1x one's pixels repeated.
TEST(ScaledPictures, CursorAtEveryScale)
{
    HMODULE image = LoadLibraryExA(everyScaleSetup().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    CursorImage one = cursorOf(image, IDCUR_HAND);
    ASSERT_EQ(32, one.size);
    for (auto &scale : scales) {
        CursorImage big = cursorOf(image, SCALED_PICTURE_ID(IDCUR_HAND, scale.percent));
        EXPECT_EQ(scaled(32, scale.percent), big.size) << scale.suffix;
        int differing = 0, covered = 0;
        for (int y = 0; y < big.size; y++)
            for (int x = 0; x < big.size; x++) {
                int pixel = big.pixels[y * big.size + x];
                covered += pixel != 0;
                differing += pixel != one.pixels[(y * 32 / big.size) * 32 + x * 32 / big.size];
            }
        EXPECT_GE(covered, big.size * big.size / 8) << scale.suffix;
        EXPECT_GE(2 * differing, big.size) << scale.suffix;
    }
    FreeLibrary(image);
}

// Asked for the 1x set alone, an installer carries it alone, and declares
// no DPI awareness: Windows enlarges it. One of more sets declares it. Asked
// for all, it carries every set; by default (TARNWICK_ARTWORK_SCALES lean)
// every set but 1.25x and 1.5x, which are made smaller from 2x.
TEST(ScaledPictures, FirstSetAloneWhenAskedEverySetWhenAskedAndLeanByDefault)
{
    const struct {
        std::string exe;
        bool aware;
        int carried[4];  // of scales: 1.25x, 1.5x, 2x, 2.5x
    } installers[] = {{windowsPathOf(FIRST_SCALE_SETUP_EXE_PATH), false, {0, 0, 0, 0}},
                      {everyScaleSetup(), true, {1, 1, 1, 1}},
                      {setupExePath(), true, {0, 0, 1, 1}}};
    for (auto &installer : installers) {
        HMODULE image = LoadLibraryExA(installer.exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(nullptr, image) << installer.exe;
        EXPECT_NE(nullptr, FindResourceA(image, MAKEINTRESOURCEA(IDCUR_HAND), RT_GROUP_CURSOR));
        for (auto &picture : pictures) {
            EXPECT_TRUE(hasPicture(image, picture.id)) << picture.file;
            for (int i = 0; i < 4; i++)
                EXPECT_EQ(installer.carried[i] != 0, hasPicture(image, SCALED_PICTURE_ID(picture.id, scales[i].percent)))
                    << installer.exe << " " << picture.file << scales[i].suffix;
        }
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(installer.carried[i] != 0,
                      nullptr != FindResourceA(image, MAKEINTRESOURCEA(SCALED_PICTURE_ID(IDCUR_HAND, scales[i].percent)),
                                               RT_GROUP_CURSOR))
                << installer.exe << scales[i].suffix;
        std::string manifest = resourceBytes(image, MAKEINTRESOURCEA(1), RT_MANIFEST);
        EXPECT_EQ(installer.aware, manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>") != std::string::npos)
            << manifest;
        EXPECT_EQ(installer.aware, manifest.find(">true/pm</dpiAware>") != std::string::npos) << manifest;
        FreeLibrary(image);
    }
}

// The default installer draws at 1.25x and 1.5x from its 2x set made
// smaller: each picture has the drawn set's size there, and the pixels the
// 2x set made smaller has.
TEST(ScaledPictures, DefaultMakesItsMiddleSetsFromTwoX)
{
    HMODULE product = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE every = LoadLibraryExA(everyScaleSetup().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, product);
    ASSERT_NE(nullptr, every);
    for (int percent : {125, 150})
        for (auto &picture : pictures) {
            HBITMAP drawn = loadSkinPicture(every, SCALED_PICTURE_ID(picture.id, percent));
            HBITMAP made = loadPictureAtScale(product, picture.id, percent);
            HBITMAP fromTwo = loadPictureOfSet(every, picture.id, 200, percent);
            ASSERT_NE(nullptr, drawn) << picture.file << " at " << percent;
            ASSERT_NE(nullptr, made) << picture.file << " at " << percent;
            ASSERT_NE(nullptr, fromTwo) << picture.file << " at " << percent;
            BITMAP a = {}, b = {};
            GetObjectA(drawn, sizeof a, &a);
            GetObjectA(made, sizeof b, &b);
            EXPECT_EQ(a.bmWidth, b.bmWidth) << picture.file << " at " << percent;
            EXPECT_EQ(a.bmHeight, b.bmHeight) << picture.file << " at " << percent;
            // The same pixels the installer of every set makes from its 2x set.
            EXPECT_EQ(0, pixelsDiffering(fromTwo, made)) << picture.file << " at " << percent;
            DeleteObject(drawn);
            DeleteObject(made);
            DeleteObject(fromTwo);
        }
    FreeLibrary(every);
    FreeLibrary(product);
}

// With "all" a maker's installer ships the scales its folder holds: the
// 600 x 400 artwork has 1x and 2x sets, and the 2x one is 1200 x 800.
TEST(ScaledPictures, MakersInstallerShipsTheScalesItsFolderHolds)
{
    HMODULE image = LoadLibraryExA(windowsPathOf(WIDE_SETUP_EXE_PATH).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    for (auto &picture : pictures)
        for (auto &scale : scales) {
            unsigned id = SCALED_PICTURE_ID(picture.id, scale.percent);
            std::string file = scaledFile(picture.file, scale.suffix);
            ASSERT_EQ(scale.percent == 200, hasPicture(image, id)) << file;
            if (scale.percent != 200)
                continue;
            Pixels loaded = pixelsOfResource(image, id);
            EXPECT_EQ(0, differing(pixelsOfFile(std::string(WIDE_ARTWORK) + "/" + file), loaded)) << file;
            if (picture.id == IDB_BACKGROUND) {
                EXPECT_EQ(1200, loaded.width);
                EXPECT_EQ(800, loaded.height);
            }
        }
    FreeLibrary(image);
}

// An id with neither a packed nor a plain bitmap gives no bitmap.
TEST(PackedPictures, MissingPictureGivesNothing)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(nullptr, loadSkinPicture(image, 4321));
    FreeLibrary(image);
}

// A larger set made smaller by area averaging, set against the set drawn
// at that scale: its colours lie nearer the drawn ones than those of the
// larger set sampled pixel by pixel, and the keyed pictures' transparent
// pixels, all told, miss the drawn sets' less often than sampled ones do
// (only along the edges). Prints the figures.
TEST(ScaledPictures, SetMadeSmallerIsNearTheDrawnOne)
{
    HMODULE image = LoadLibraryExA(everyScaleSetup().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    const int steps[][2] = {{200, 125}, {150, 125}, {250, 200}, {200, 150}};
    long long allKeyMisses = 0, allSampledKeyMisses = 0;
    for (auto &step : steps)
        for (auto &picture : pictures) {
            if (picture.id == IDB_SELECTOR_STRIP)
                continue;
            bool keyed = picture.id != IDB_BACKGROUND;
            Pixels larger = pixelsOfResource(image, SCALED_PICTURE_ID(picture.id, step[0]));
            Pixels drawn = pixelsOfResource(image, SCALED_PICTURE_ID(picture.id, step[1]));
            ASSERT_FALSE(larger.rgb.empty() || drawn.rgb.empty()) << picture.file;
            Pixels made = drawn;
            PixelArea from = {larger.rgb.data(), larger.width, larger.height, larger.width};
            PixelArea to = {made.rgb.data(), made.width, made.height, made.width};
            downscaleArea(from, to, keyed);
            long long averaged = 0, sampled = 0, counted = 0, keyMisses = 0, sampledKeyMisses = 0;
            for (int y = 0; y < drawn.height; y++)
                for (int x = 0; x < drawn.width; x++) {
                    uint32_t want = drawn.at(x, y), got = made.at(x, y);
                    uint32_t sample = larger.at(x * larger.width / drawn.width, y * larger.height / drawn.height);
                    bool wantKey = keyed && want == pictureKey;
                    keyMisses += keyed && wantKey != (got == pictureKey);
                    sampledKeyMisses += keyed && wantKey != (sample == pictureKey);
                    if (keyed && (wantKey || got == pictureKey || sample == pictureKey))
                        continue;
                    for (int shift = 0; shift < 24; shift += 8) {
                        int w = (want >> shift) & 0xFF;
                        averaged += abs(w - (int)((got >> shift) & 0xFF));
                        sampled += abs(w - (int)((sample >> shift) & 0xFF));
                    }
                    counted += 3;
                }
            ASSERT_GT(counted, 0) << picture.file;
            double mean = (double)averaged / counted, sampledMean = (double)sampled / counted;
            int area = drawn.width * drawn.height;
            printf("%s from %d%% to %d%%: %.2f levels from the drawn set (sampled: %.2f); transparent pixels "
                   "missed %.2f%% (sampled: %.2f%%)\n",
                   picture.file, step[0], step[1], mean, sampledMean, 100.0 * keyMisses / area,
                   100.0 * sampledKeyMisses / area);
            EXPECT_LT(mean, sampledMean) << picture.file << " " << step[0] << " to " << step[1];
            allKeyMisses += keyMisses;
            allSampledKeyMisses += sampledKeyMisses;
        }
    printf("transparent pixels missed: %lld (sampled: %lld)\n", allKeyMisses, allSampledKeyMisses);
    EXPECT_LT(allKeyMisses, allSampledKeyMisses);
    FreeLibrary(image);
}

} // namespace
