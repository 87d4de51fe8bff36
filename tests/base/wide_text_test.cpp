#include "base/wide_text.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>

namespace {

// A field of 8 units followed by a guard that no write may touch.
struct Guarded {
    wchar_t field[8];
    wchar_t guard[4];
    Guarded()
    {
        for (wchar_t &c : field)
            c = L'#';
        for (wchar_t &c : guard)
            c = L'#';
        field[0] = 0;
    }
    bool guardIntact() const { return guard[0] == L'#' && guard[1] == L'#' && guard[2] == L'#' && guard[3] == L'#'; }
};

// Whole characters or none: a cut never leaves half a UTF-8 sequence's
// character nor half a surrogate pair, and the field always ends.
TEST(WideText, FromUtf8FitsOrCutsWholeCharacters)
{
    struct Case { const char *name, *utf8; bool fits; const wchar_t *kept; } cases[] = {
        {"empty", "", true, L""},
        {"ASCII that fits", "Install", true, L"Install"},
        {"seven units fit", "\xC3\x89lan ok", true, L"\u00C9lan ok"},
        {"ASCII cut", "Installation", false, L"Install"},
        {"accents cut", "\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89\xC3\x89", false,
         L"\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9\u00C9"},
        {"kana cut", "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\xE3\x83\xBC\xE3\x82\x92\xE9\x81\xB8\xE3\x82\x93",
         false, L"\u30D5\u30A9\u30EB\u30C0\u30FC\u3092\u9078"},
        {"pair that fits", "abcde\xF0\x9F\x98\x80", true, L"abcde\U0001F600"},
        {"pair that does not fit goes whole", "abcdef\xF0\x9F\x98\x80", false, L"abcdef"},
        {"invalid byte becomes U+FFFD", "a\xFF" "b", true, L"a\uFFFDb"},
    };
    for (const Case &c : cases) {
        Guarded g;
        EXPECT_EQ(c.fits, wideFromUtf8(g.field, c.utf8)) << c.name;
        EXPECT_STREQ(c.kept, g.field) << c.name;
        EXPECT_TRUE(g.guardIntact()) << c.name;
    }
}

// A message is built from parts, each from its own code page.
TEST(WideText, AppendsPartsFromTheirOwnCodePages)
{
    wchar_t text[40] = L"";
    EXPECT_TRUE(wideAppendUtf8(text, 40, "\xC3\x89lan: "));
    EXPECT_TRUE(wideAppendFromCodePage(1252, text, 40, "C:\\M\xFCller\\"));
    EXPECT_TRUE(wideAppendFromCodePage(1251, text, 40, "\xCF\xEB\xE0\xE3"));
    EXPECT_TRUE(wideAppend(text, 40, L"!"));
    EXPECT_STREQ(L"\u00C9lan: C:\\M\u00FCller\\\u041F\u043B\u0430\u0433!", text);

    wchar_t small[6] = L"ab";
    EXPECT_FALSE(wideAppend(small, 6, L"cd\U0001F600"));
    EXPECT_STREQ(L"abcd", small) << "half a pair is not kept";
    EXPECT_FALSE(wideAppendUtf8(small, 6, "xyz"));
    EXPECT_STREQ(L"abcdx", small);
    EXPECT_FALSE(wideAppendUtf8(small, 0, "x"));
}

} // namespace

// A cut between whole characters: never inside a surrogate pair, never
// between a letter and its combining mark.
TEST(WideText, CharacterBoundaries)
{
    const wchar_t text[] = L"a\U0001F600e\u0301\\";  // a, an emoji (two units), e and its accent, a backslash
    const size_t length = wcslen(text);
    ASSERT_EQ(6u, length);
    const bool boundary[] = {true, true, false, true, false, true, true, true};
    for (size_t at = 0; at <= length + 1; at++)
        EXPECT_EQ(boundary[at], wideCharacterBoundary(text, at, length)) << at;
    // A low half alone is a character of its own.
    const wchar_t lone[] = {L'a', 0xDC00, 0};
    EXPECT_TRUE(wideCharacterBoundary(lone, 1, 2));
}
