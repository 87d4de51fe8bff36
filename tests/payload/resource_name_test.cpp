#include "payload/resource_name.h"
#include <gtest/gtest.h>
#include <string>

TEST(ResourceName, NormalisesAsTheInstallerWritesIt)
{
    struct Case { const char *name, *file; } cases[] = {
        {"GLIMMEROCK__DEMO.8BF", "GlimmerockDemo.8bf"},
        {"TEXTURES03.8TX", "Textures03.8tx"},
        {"TEXTURES04.8TX", "Textures04.8tx"},
        {"PRESETS__SKETCHES:BIN", "PresetsSketchesbin"},
        {"PRESETS__SKETCHESBIN", "PresetsSketchesbin"},
        {"PRESETS__SKETCHES.BIN", "PresetsSketches.bin"},
        {"READ_ME.TXT", "Read Me.txt"},
        {"A___B.TXT", "A B.txt"},
        {"A__1B", "A1B"},
        {"X:Y", "Xy"},
        {"AB:", "Ab:"},  // the last character is never examined
        {"AB_", "Ab_"},
        {"AB__", "Ab"},
        {"A:_B", "A_b"},
        {"ONE-TWO THREE", "One-Two Three"},
        {"IT'S.8X", "It's.8x"},
        {"", ""},
        {"Q", "Q"},
    };
    for (const Case &c : cases) {
        std::string text = c.name;
        normalizeResourceName(&text[0]);
        EXPECT_STREQ(c.file, text.c_str()) << c.name;
    }
}

// Letters of the ANSI code page (1252 here) count as letters: no capital
// follows them. Other high bytes do capitalise the next character.
TEST(ResourceName, AnsiLettersAreLetters)
{
    char word[] = "\xC9T\xC9__X";    // ÉTÉ__X
    EXPECT_STREQ("\xC9t\xC9X", normalizeResourceName(word));
    char sign[] = "A\xA7" "B";       // § is no letter
    EXPECT_STREQ("A\xA7" "B", normalizeResourceName(sign));
}
