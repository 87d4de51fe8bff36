#include "base/text_field.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

// Each field is followed by a guard that no write may touch.
struct Guarded {
    char field[8];
    char guard[8];
    Guarded() { memset(this, '#', sizeof *this); field[0] = 0; }
    bool guardIntact() const { return memcmp(guard, "########", 8) == 0; }
};

TEST(TextField, CopyFitsOrCutsAtTheFieldEnd)
{
    struct Case { const char *text; bool fits; const char *kept; } cases[] = {
        {"", true, ""},
        {"1234567", true, "1234567"},
        {"12345678", false, "1234567"},
        {"a much longer outside text", false, "a much "},
    };
    for (const Case &c : cases) {
        Guarded g;
        EXPECT_EQ(c.fits, textCopy(g.field, c.text)) << c.text;
        EXPECT_STREQ(c.kept, g.field);
        EXPECT_TRUE(g.guardIntact());
    }
}

TEST(TextField, AppendStopsAtTheFieldEnd)
{
    Guarded g;
    EXPECT_TRUE(textCopy(g.field, "C:\\"));
    EXPECT_TRUE(textAppend(g.field, "abcd"));
    EXPECT_STREQ("C:\\abcd", g.field);
    EXPECT_FALSE(textAppend(g.field, "e"));
    EXPECT_FALSE(textAppendChar(g.field, 'f'));
    EXPECT_STREQ("C:\\abcd", g.field);
    EXPECT_TRUE(g.guardIntact());
}

TEST(TextField, AppendToAFieldWithoutNulEndsItInside)
{
    Guarded g;
    memset(g.field, 'x', sizeof g.field);
    EXPECT_EQ(8u, textLength(g.field));
    EXPECT_FALSE(textAppend(g.field, "y"));
    EXPECT_EQ(7u, textLength(g.field));
    EXPECT_TRUE(g.guardIntact());
}

TEST(TextField, CopyPartAndNumbers)
{
    char field[12];
    EXPECT_TRUE(textCopyPart(field, sizeof field, "Click@here", 5));
    EXPECT_STREQ("Click", field);
    EXPECT_TRUE(textCopy(field, "Bouquet"));
    EXPECT_TRUE(textAppendNumber(field, sizeof field, 7, 2));
    EXPECT_STREQ("Bouquet07", field);
    EXPECT_TRUE(textCopy(field, "n"));
    EXPECT_TRUE(textAppendNumber(field, sizeof field, 4294967295u, 2));
    EXPECT_STREQ("n4294967295", field);
    EXPECT_FALSE(textAppendNumber(field, sizeof field, 1, 1));
}

TEST(TextField, LowerAsciiLeavesOtherBytes)
{
    char text[] = "AZaz\xC0\xDE@[";
    EXPECT_STREQ("azaz\xC0\xDE@[", lowerAscii(text));
}

// The same texts under both codings: a limit counts bytes; under UTF-8 a
// character that does not fit whole is left out whole.
TEST(TextField, CutsOnlyBetweenWholeCharactersUnderUtf8)
{
    const TextCoding single = TextCoding::singleByte, utf8 = TextCoding::utf8;
    struct Case { TextCoding coding; const char *text; bool fits; const char *kept; } cases[] = {
        {utf8, "ab\xC3\xBC" "cdef", false, "ab\xC3\xBC" "cde"},         // abücdef: ends between characters
        {utf8, "abcdef\xC3\xBC", false, "abcdef"},                      // ü would need bytes 7 and 8
        {single, "abcdef\xC3\xBC", false, "abcdef\xC3"},                // one byte, one character
        {utf8, "C:\xE7\x94\xBB\xE5\x83\x8F", false, "C:\xE7\x94\xBB"},  // 画像: 像 left out
        {utf8, "ab\xF0\x9F\x98\x80xy", false, "ab\xF0\x9F\x98\x80x"},   // four bytes kept whole
        {utf8, "abcd\xF0\x9F\x98\x80", false, "abcd"},
        {utf8, "\xE7\x94\xBB\xE5\x83\x8F", true, "\xE7\x94\xBB\xE5\x83\x8F"},
        {utf8, "abcdef\x80\x80", false, "abcdef\x80"},                  // stray bytes: cut where asked
    };
    for (const Case &c : cases) {
        Guarded g;
        EXPECT_EQ(c.fits, textCopy(g.field, sizeof g.field, c.text, c.coding)) << c.text;
        EXPECT_STREQ(c.kept, g.field) << c.text;
        EXPECT_TRUE(g.guardIntact());
    }
    Guarded g;
    EXPECT_TRUE(textCopy(g.field, sizeof g.field, "C:\\", utf8));
    EXPECT_FALSE(textAppend(g.field, sizeof g.field, "\xD0\x9F\xD1\x80\xD0\xB8", utf8));  // При
    EXPECT_STREQ("C:\\\xD0\x9F\xD1\x80", g.field);
}

TEST(TextField, CharacterSizesAndStarts)
{
    const char *text = "a\xC3\xBC\xE7\x94\xBB\xF0\x9F\x98\x80\x80z";  // a ü 画 😀, a stray byte, z
    const size_t sizes[] = {1, 2, 0, 3, 0, 0, 4, 0, 0, 0, 1, 1};
    const size_t starts[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 11};
    for (size_t at = 0; at < 12; at++) {
        if (sizes[at])
            EXPECT_EQ(sizes[at], characterSize(text + at, TextCoding::utf8)) << at;
        EXPECT_EQ(1u, characterSize(text + at, TextCoding::singleByte)) << at;
        EXPECT_EQ(starts[at], characterStart(text, at, TextCoding::utf8)) << at;
        EXPECT_EQ(at, characterStart(text, at, TextCoding::singleByte)) << at;
    }
    EXPECT_EQ(1u, characterSize("\xC3", TextCoding::utf8));  // cut short by the NUL
    EXPECT_EQ(2u, characterSize("\xE7\x94", TextCoding::utf8));
}

// This program has no manifest: it keeps the system's code page.
TEST(TextField, ProgramWithoutTheManifestSettingCodesSingleBytes)
{
    EXPECT_EQ(1252u, GetACP());
    EXPECT_EQ(TextCoding::singleByte, ansiTextCoding());
}
