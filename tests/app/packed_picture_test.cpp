// The installers' pictures as the skin loads them from the executable are
// the artwork's own bitmaps, pixel for pixel, and stored packed.
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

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

// An id with neither a packed nor a plain bitmap gives no bitmap.
TEST(PackedPictures, MissingPictureGivesNothing)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(nullptr, loadSkinPicture(image, 4321));
    FreeLibrary(image);
}

} // namespace
