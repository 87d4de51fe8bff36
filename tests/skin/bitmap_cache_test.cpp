// The reference-counted bitmap cache, each test on a cache of its own.
#include "skin_fixture.h"
#include <memory>

namespace {

// An id with no bitmap resource: the substitute's size comes from its bits.
unsigned substituteId(int width, int height)
{
    return ((unsigned)height << 16) | (unsigned)width;
}

struct BitmapCacheTest : ::testing::Test {
    BitmapCache cache;
    std::unique_ptr<SkinBitmap> make(unsigned id)
    {
        return std::unique_ptr<SkinBitmap>(new SkinBitmap(testInstance(), nullptr, id, &cache));
    }
    void TearDown() override { EXPECT_EQ(0, liveCacheSlots(cache)); }
};

TEST_F(BitmapCacheTest, SameIdSharesOneDcAndCountsOwners)
{
    auto first = make(ART_TILE);
    auto second = make(ART_TILE);
    EXPECT_EQ(1, first->loaded);
    EXPECT_EQ(0, second->loaded);
    EXPECT_EQ(first->memoryDC, second->memoryDC);
    EXPECT_EQ(first->bitmap, second->bitmap);
    EXPECT_EQ(50, second->width);
    EXPECT_EQ(50, second->height);
    ASSERT_EQ(0, cache.findId(ART_TILE));
    EXPECT_EQ(2, cache.counts[0]);

    HDC dc = first->memoryDC;
    HBITMAP bitmap = first->bitmap;
    first.reset();
    EXPECT_EQ(1, cache.counts[0]);
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(dc)) << "one owner left: the DC stays";
    EXPECT_EQ(tilePixel(7, 9), GetPixel(second->memoryDC, 7, 9));

    second.reset();
    EXPECT_EQ(0, cache.counts[0]);
    EXPECT_EQ(0u, cache.resourceIds[0]);
    EXPECT_EQ(0u, GetObjectType(dc));
    EXPECT_EQ(0u, GetObjectType(bitmap));
}

TEST_F(BitmapCacheTest, NewBitmapTakesTheLowestFreeSlot)
{
    auto a = make(ART_TILE);
    auto b = make(ART_FIVE);
    auto c = make(ART_STRIP);
    EXPECT_EQ(1, cache.findId(ART_FIVE));
    b.reset();
    EXPECT_EQ(-1, cache.findId(ART_FIVE));

    auto d = make(ART_KEYED);
    EXPECT_EQ(1, cache.findId(ART_KEYED)) << "the freed slot 1 comes before the unused slot 3";

    // After the last release the resource is loaded anew, into the lowest free slot.
    a.reset();
    auto again = make(ART_TILE);
    EXPECT_EQ(1, again->loaded);
    EXPECT_EQ(0, cache.findId(ART_TILE));
    EXPECT_EQ(1, cache.counts[0]);
    EXPECT_EQ(tilePixel(49, 0), GetPixel(again->memoryDC, 49, 0));
}

TEST_F(BitmapCacheTest, MissingResourceGivesASubstituteOfTheIdsSize)
{
    struct Case {
        unsigned id;
        int width, height;
    } cases[] = {
        {(19u << 16) | 60, 60, 19},
        {substituteId(0x3FF, 0x3FF), 0x3FF, 0x3FF},
        {0x7C00FC00u | substituteId(5, 7), 5, 7},  // only bits 0-9 and 16-25 give the size
        {60, 60, 0},                                 // a plain id carries a height of 0
    };
    for (const Case &c : cases) {
        auto picture = make(c.id);
        EXPECT_EQ(1, picture->loaded) << std::hex << c.id;
        EXPECT_EQ(c.width, picture->width) << std::hex << c.id;
        EXPECT_EQ(c.height, picture->height) << std::hex << c.id;
        EXPECT_EQ(c.width, picture->imageRect.right);
        EXPECT_EQ(c.height, picture->imageRect.bottom);
        EXPECT_EQ(0, cache.findId(c.id)) << "registered under the whole id";
    }
}

TEST_F(BitmapCacheTest, SubstituteIsADrawableBitmapOfThatSize)
{
    // Compatible with the DC it is made for: here the screen's.
    HDC screen = GetDC(nullptr);
    std::unique_ptr<SkinBitmap> picture(new SkinBitmap(testInstance(), screen, (19u << 16) | 60, &cache));
    ReleaseDC(nullptr, screen);
    BITMAP info = {};
    ASSERT_NE(0, GetObjectA(picture->bitmap, sizeof info, &info));
    EXPECT_EQ(60, info.bmWidth);
    EXPECT_EQ(19, info.bmHeight);
    SetPixelV(picture->memoryDC, 59, 18, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), GetPixel(picture->memoryDC, 59, 18));
}

// A full cache still gives a working bitmap, registered nowhere; its release
// deletes what it made and touches no slot.
TEST_F(BitmapCacheTest, FullCacheLoadsUnregisteredBitmapsThatReleaseThemselves)
{
    std::vector<std::unique_ptr<SkinBitmap>> held;
    for (int i = 0; i < BitmapCache::capacity; i++)
        held.push_back(make(substituteId(1 + i, 2)));
    ASSERT_EQ(BitmapCache::capacity, liveCacheSlots(cache));

    auto extra = make(ART_TILE);
    auto extraAgain = make(ART_TILE);
    EXPECT_EQ(1, extra->loaded);
    EXPECT_EQ(1, extraAgain->loaded) << "nothing to share: loaded again";
    EXPECT_NE(extra->memoryDC, extraAgain->memoryDC);
    EXPECT_EQ(-1, cache.findId(ART_TILE));
    EXPECT_EQ(tilePixel(3, 4), GetPixel(extra->memoryDC, 3, 4));

    HDC dc = extra->memoryDC;
    HBITMAP bitmap = extra->bitmap;
    extra.reset();
    EXPECT_EQ(0u, GetObjectType(dc));
    EXPECT_EQ(0u, GetObjectType(bitmap));
    EXPECT_EQ(BitmapCache::capacity, liveCacheSlots(cache));
    for (int i = 0; i < BitmapCache::capacity; i++)
        EXPECT_EQ(1, cache.counts[i]) << i;
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(extraAgain->memoryDC));
}

TEST_F(BitmapCacheTest, ReleaseTwiceReleasesOnce)
{
    auto first = make(ART_FIVE);
    auto second = make(ART_FIVE);
    first->release();
    first->release();
    EXPECT_EQ(1, cache.counts[0]);
    EXPECT_EQ((DWORD)OBJ_MEMDC, GetObjectType(second->memoryDC));
}

TEST_F(BitmapCacheTest, ProcessWideCacheIsTheDefault)
{
    int before = liveCacheSlots(bitmapCache);
    {
        SkinBitmap picture(testInstance(), nullptr, ART_FIVE);
        EXPECT_EQ(&bitmapCache, picture.cache);
        EXPECT_EQ(before + 1, liveCacheSlots(bitmapCache));
        EXPECT_EQ(0, liveCacheSlots(cache));
    }
    EXPECT_EQ(before, liveCacheSlots(bitmapCache));
}

}  // namespace
