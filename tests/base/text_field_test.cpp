#include "base/text_field.h"
#include <gtest/gtest.h>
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
