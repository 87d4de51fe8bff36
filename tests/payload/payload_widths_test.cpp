// The table of the payload's plug-in image widths, as the build writes it,
// and which items go into the folder of an editor of a known width.
#include "base/image_width.h"
#include "payload/payload_widths.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// The bytes of a literal, its inner NULs included, without the one that
// ends it.
template <size_t N> std::string bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

PayloadWidths widthsOf(const std::string &table)
{
    PayloadWidths widths;
    widths.table = table.data();
    widths.size = table.size();
    return widths;
}

const std::string bothWidths = bytes("GLIMMEROCK_X86.8BF\0" "32\0" "GLIMMEROCK_X64.8BF\0" "64\0");
const std::string threeWidths = bothWidths + bytes("GLIMMEROCK_A64.8BF\0" "arm64\0");

TEST(PayloadWidths, WidthOfEachItem)
{
    const std::string only64 = bytes("GLIMMEROCK_X64.8BF\0" "64\0");
    const std::string cut = bytes("GLIMMEROCK_X86.8BF\0" "32\0" "GLIMMEROCK_X64.8BF\0" "6");  // ends in a text
    const std::string odd = bytes("A.8BF\0" "16\0" "B.8BF\0" "64\0");
    struct Case {
        const std::string *table;
        const char *name;
        int width;
    } cases[] = {
        {&bothWidths, "GLIMMEROCK_X86.8BF", width32},
        {&bothWidths, "GLIMMEROCK_X64.8BF", width64},
        {&bothWidths, "glimmerock_x64.8bf", width64},  // the resource functions ignore case
        {&bothWidths, "TEXTURES05.8TX", noWidth},
        {&bothWidths, "GLIMMEROCK_X86", noWidth},
        {&only64, "GLIMMEROCK_X64.8BF", width64},
        {&only64, "GLIMMEROCK_X86.8BF", noWidth},
        {&cut, "GLIMMEROCK_X86.8BF", width32},
        {&cut, "GLIMMEROCK_X64.8BF", noWidth},
        {&odd, "A.8BF", noWidth},
        {&odd, "B.8BF", width64},
        {&threeWidths, "GLIMMEROCK_A64.8BF", widthArm64},
        {&threeWidths, "GLIMMEROCK_X64.8BF", width64},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.width, widthsOf(*c.table).widthOf(c.name)) << c.name;
}

TEST(PayloadWidths, SetOfWidths)
{
    struct Case {
        std::string table;
        unsigned widths;
    } cases[] = {
        {std::string(1, '\0'), 0},  // the demo payload's: no image
        {std::string(), 0},
        {bothWidths, widthSet32 | widthSet64},
        {bytes("A.8BF\0" "32\0" "B.8BF\0" "32\0"), widthSet32},
        {bytes("A.8BF\0" "64\0"), widthSet64},
        {threeWidths, widthSet32 | widthSet64 | widthSetArm64},
        {bytes("A.8BF\0" "arm64\0"), widthSetArm64},
        {bytes("A.8BF\0" "ARM64\0"), 0},  // the build writes it in small letters
        // An empty name ends the table: what follows is not read.
        {bytes("A.8BF\0" "32\0\0" "B.8BF\0" "64\0"), widthSet32},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.widths, widthsOf(c.table).widths()) << c.table.size();
    EXPECT_EQ(0u, PayloadWidths().widths());
}

TEST(PayloadWidths, ItemsForAFolderOfEachWidth)
{
    PayloadWidths widths = widthsOf(threeWidths);
    const unsigned all = widthSet32 | widthSet64 | widthSetArm64;
    struct Case {
        const char *name;
        unsigned folderImages;
        bool fits;
    } cases[] = {
        {"GLIMMEROCK_X86.8BF", widthSet32, true},  {"GLIMMEROCK_X86.8BF", widthSet64, false},
        {"GLIMMEROCK_X86.8BF", all, true},         {"GLIMMEROCK_X64.8BF", widthSet32, false},
        {"GLIMMEROCK_X64.8BF", widthSet64, true},  {"GLIMMEROCK_X64.8BF", all, true},
        {"GLIMMEROCK_X64.8BF", widthSetArm64, false},
        {"GLIMMEROCK_A64.8BF", widthSetArm64, true}, {"GLIMMEROCK_A64.8BF", widthSet64, false},
        {"GLIMMEROCK_A64.8BF", widthSet32 | widthSet64, false},
        {"TEXTURES05.8TX", widthSet32, true},      {"TEXTURES05.8TX", widthSetArm64, true},
        {"TEXTURES05.8TX", 0, true},               {"PRESETS__SKETCHES:BIN", widthSet64, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fits, widths.fitsFolder(c.name, c.folderImages)) << c.name << " " << c.folderImages;
}

} // namespace
