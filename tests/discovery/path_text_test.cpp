#include "discovery/path_text.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

// A text in a field with a guard behind it that no operation may touch.
struct GuardedText {
    char field[600];
    char guard[16];
    explicit GuardedText(const std::string &text)
    {
        memset(this, '#', sizeof *this);
        memcpy(field, text.c_str(), text.size() + 1);
    }
    bool guardIntact() const { return std::string(guard, sizeof guard) == std::string(sizeof guard, '#'); }
};

TEST(PathText, TrailingBackslashIsAddedOnce)
{
    struct Case { const char *text; const char *expected; } cases[] = {
        {"C:\\dir", "C:\\dir\\"},
        {"C:\\dir\\", "C:\\dir\\"},
        {"C:\\dir\\\\", "C:\\dir\\\\"},
        {"x", "x\\"},
        {"", ""},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_TRUE(ensureTrailingBackslash(t.field, sizeof t.field)) << c.text;
        EXPECT_STREQ(c.expected, t.field);
    }
    char full[8] = "C:\\abcd";
    EXPECT_FALSE(ensureTrailingBackslash(full, sizeof full));
    EXPECT_STREQ("C:\\abcd", full);
}

TEST(PathText, StripDropsEverythingBeforeTheFirstLetter)
{
    struct Case { std::string text; std::string expected; } cases[] = {
        {"abc", "abc"},
        {"  D:\\Plugins", "D:\\Plugins"},
        {"\"C:\\Apps\\\"", "C:\\Apps\\\""},
        {"\\\\server\\share", "server\\share"},
        {"12:\\x", "x"},
        {"123 :\\", ""},
        {"", ""},
        {"\xE9t\xE9", "\xE9t\xE9"},          // a letter of the code page
        {"\x80\xA0" "b", "b"},                // bytes that are no letters
        // Longer than 390: cut to 390 first, then stripped.
        {"\"" + std::string(499, 'a'), std::string(389, 'a')},
        {" " + std::string(390, 'a'), std::string(389, 'a')},
        {" " + std::string(389, 'a'), std::string(389, 'a')},
        {std::string(450, ' '), ""},
        // A text that begins with a letter is left alone, whatever its length.
        {std::string(500, 'a'), std::string(500, 'a')},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_EQ(t.field, stripLeadingNonLetters(t.field, sizeof t.field));
        EXPECT_EQ(c.expected, std::string(t.field)) << c.text.substr(0, 40);
        EXPECT_TRUE(t.guardIntact());
    }
}

TEST(PathText, StripEndsAFieldWithoutNulInsideIt)
{
    char bytes[24];
    memset(bytes, 'x', sizeof bytes);
    memcpy(bytes, "\"C:", 3);
    stripLeadingNonLetters(bytes, 16);
    EXPECT_EQ("C:" + std::string(12, 'x'), std::string(bytes));
    EXPECT_EQ('x', bytes[16]);
}

TEST(PathText, CutKeepsTheLastBackslashButNeverTheEnds)
{
    struct Case { const char *text; const char *expected; } cases[] = {
        {"C:\\dir\\", "C:\\"},
        {"C:\\dir\\app.exe", "C:\\dir\\"},
        {"\"C:\\Apps\\Ed\\ed.exe\" \"%1\"", "\"C:\\Apps\\Ed\\"},
        {"C:\\a\\b.exe /d C:\\x\\y", "C:\\a\\b.exe /d C:\\x\\"},
        {"\\abc", "\\abc"},
        {"ab\\", "ab\\"},
        {"a\\\\", "a\\"},
        {"\\\\", "\\\\"},
        {"editor.exe", "editor.exe"},
        {"\\", "\\"},
        {"", ""},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_STREQ(c.expected, cutAfterLastChar(t.field, sizeof t.field, '\\')) << c.text;
    }
}

TEST(PathText, JoinPutsOneBackslashBetween)
{
    struct Case { const char *start; const char *base; const char *tail; const char *expected; } cases[] = {
        {"", "C:\\App\\", "plug-ins", "C:\\App\\plug-ins"},
        {"old text", "C:\\App", "plugin", "C:\\App\\plugin"},
        {"C:\\x", nullptr, "painter.set", "C:\\x\\painter.set"},
        {"App Paths\\", nullptr, "fireworks.exe", "App Paths\\fireworks.exe"},
    };
    for (const Case &c : cases) {
        GuardedText t(c.start);
        EXPECT_TRUE(joinPath(t.field, sizeof t.field, c.tail, c.base)) << c.expected;
        EXPECT_STREQ(c.expected, t.field);
    }
    char small[12] = "";
    EXPECT_FALSE(joinPath(small, sizeof small, "plug-ins", "C:\\App"));
    EXPECT_EQ(11u, strlen(small));
}

TEST(PathText, CapitalsAtTheStartAndAfterNonLetters)
{
    struct Case { const char *text; const char *expected; } cases[] = {
        {"c:\\program files\\adobe\\photoshop 7.0\\plug-ins\\",
         "C:\\Program Files\\Adobe\\Photoshop 7.0\\Plug-Ins\\"},
        {"a_b", "A_B"},
        {"x1y", "X1Y"},
        {"a[b]^c", "A[B]^C"},        // brackets come back unchanged
        {"\\[a", "\\[A"},
        {"\xE9t\xE9", "\xC9t\xE9"},  // the first character through CharUpperA
        {"\\\xE9t", "\\\xE9t"},      // a letter outside ASCII keeps its case
        {"-\xE9" "a", "-\xE9" "a"},  // and is a letter: no capital after it
        {"", ""},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_STREQ(c.expected, capitalizeWords(t.field, sizeof t.field)) << c.text;
    }
}

// The capitalisation of the same folder under both codings: under UTF-8 the
// two bytes of ü are one letter, and no capital follows it.
TEST(PathText, CapitalsAfterWholeCharactersUnderUtf8)
{
    const TextCoding single = TextCoding::singleByte, utf8 = TextCoding::utf8;
    struct Case { TextCoding coding; const char *text; const char *expected; } cases[] = {
        {utf8, "c:\\hosts\\m\xC3\xBCller\\plug-ins\\", "C:\\Hosts\\M\xC3\xBCller\\Plug-Ins\\"},
        {single, "c:\\hosts\\m\xFCller\\plug-ins\\", "C:\\Hosts\\M\xFCller\\Plug-Ins\\"},
        // Read byte by byte the UTF-8 text gives the fault this mends.
        {single, "m\xC3\xBCller", "M\xC3\xBCLler"},
        // Greek, Cyrillic and CJK letters: no ASCII letter after them changes.
        {utf8, "c:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1x\\p", "C:\\\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1x\\P"},
        {utf8, "\xD0\x9F\xD1\x80\xD0\xB8-a", "\xD0\x9F\xD1\x80\xD0\xB8-A"},
        {utf8, "\xE7\x94\xBB\xE5\x83\x8F" "a\\b", "\xE7\x94\xBB\xE5\x83\x8F" "a\\B"},
        // « is no letter: the letter after it is capitalised.
        {utf8, "\xC2\xAB" "a", "\xC2\xAB" "A"},
        // A combining accent (decomposed "résumés") continues its word.
        {utf8, "re\xCC\x81sume\xCC\x81s", "Re\xCC\x81sume\xCC\x81s"},
        {utf8, "c:\\e\xCC\x81\\x", "C:\\E\xCC\x81\\X"},
        // A first character outside ASCII is capitalised whole.
        {utf8, "\xC3\xA9t\xC3\xA9", "\xC3\x89t\xC3\xA9"},
        {utf8, "\xD0\xBF\xD1\x80", "\xD0\x9F\xD1\x80"},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_STREQ(c.expected, capitalizeWords(t.field, sizeof t.field, c.coding)) << c.text;
        EXPECT_TRUE(t.guardIntact());
    }
}

TEST(PathText, LettersAreWholeCharactersUnderUtf8)
{
    const TextCoding utf8 = TextCoding::utf8;
    for (const char *letter : {"a", "Z", "\xC3\xBC", "\xCE\xA9", "\xD0\x9F", "\xE7\x94\xBB", "\xD7\x90", "\xD8\xA8"})
        EXPECT_TRUE(isLetterAt(letter, utf8)) << letter;
    for (const char *other : {"", " ", "1", "\\", "\xC2\xAB", "\xE2\x80\x94", "\xBC", "\xC3", "\xF0\x9F\x98\x80"})
        EXPECT_FALSE(isLetterAt(other, utf8)) << other;
    EXPECT_TRUE(isLetterAt("\xFC", TextCoding::singleByte));   // ü of code page 1252
    EXPECT_FALSE(isLetterAt("\xBC", TextCoding::singleByte));  // ¼
}

TEST(PathText, StripWorksOnWholeCharactersUnderUtf8)
{
    const TextCoding utf8 = TextCoding::utf8;
    const std::string ya = "\xD1\x8F";  // я, two bytes
    std::string many;
    for (int i = 0; i < 200; i++)
        many += ya;
    struct Case { std::string text; std::string expected; } cases[] = {
        {"\xC2\xAB\xD0\x9F\xD1\x80\xC2\xBB", "\xD0\x9F\xD1\x80\xC2\xBB"},  // «Пр»
        {"  \xE7\x94\xBB:\\", "\xE7\x94\xBB:\\"},
        {"\xE2\x80\x94 \xC2\xAB", ""},  // — « : no letter
        // 401 bytes: cut at byte 390 would split a я, so 389 bytes remain
        // before the strip.
        {" " + many, many.substr(0, 388)},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        stripLeadingNonLetters(t.field, sizeof t.field, utf8);
        EXPECT_EQ(c.expected, std::string(t.field)) << c.text.substr(0, 40);
        EXPECT_TRUE(t.guardIntact());
    }
}

// Painter's settings are written in the system's code page: under UTF-8 a
// text in another code page is converted, one that is UTF-8 already is not.
TEST(PathText, TextsOfTheSystemCodePageBecomeUtf8)
{
    const TextCoding single = TextCoding::singleByte, utf8 = TextCoding::utf8;
    struct Case { TextCoding coding; std::string text; unsigned codePage; bool kept; std::string expected; } cases[] = {
        {utf8, "C:\\Caf\xE9", 1252, true, "C:\\Caf\xC3\xA9"},
        {utf8, "C:\\\xCF\xF0\xE8\xE2\xE5\xF2", 1251, true,  // Привет
         "C:\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"},
        {utf8, "C:\\Caf\xC3\xA9", 1252, true, "C:\\Caf\xC3\xA9"},
        {utf8, "C:\\Plug-ins", 1252, true, "C:\\Plug-ins"},
        {single, "C:\\Caf\xE9", 1252, true, "C:\\Caf\xE9"},
        // Two bytes become three for each: 600 bytes do not fit.
        {utf8, std::string(300, '\xE9'), 1252, false, ""},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_EQ(c.kept, textFromCodePage(t.field, 400, c.codePage, c.coding)) << c.text.substr(0, 20);
        if (c.kept)
            EXPECT_EQ(c.expected, std::string(t.field));
        EXPECT_TRUE(t.guardIntact());
    }
}

// The existence test on real folders: <temp>\Foo\Ba exists, and the file
// <temp>\Foo\app.exe.
class FolderProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(makeFolders(base.sub("Foo\\Ba")));
        ASSERT_TRUE(writeWholeFile(base.sub("Foo\\app.exe"), "MZ"));
    }
    // The probe enters the folder it finds; leave it so it can be removed.
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    TempFolder base{"tp"};
};

TEST_F(FolderProbe, TrimsCharacterByCharacterBackToTheLastBackslash)
{
    struct Case { std::string proposed; bool found; std::string left; } cases[] = {
        {base.sub("Foo\\Bar"), true, base.sub("Foo\\Ba")},
        {base.sub("Foo\\Ba\\"), true, base.sub("Foo\\Ba")},
        {base.sub("Foo\\app.exe"), true, base.sub("Foo\\")},
        {base.sub("Foo\\Baz\\"), true, base.sub("Foo\\Ba")},
        // Never above the parent of the last component.
        {base.sub("Foo\\Bar\\Qux"), false, ""},
        // Two backslashes: tried once without one of them.
        {base.sub("Foo\\\\"), true, base.sub("Foo\\")},
        {base.sub("Nope\\\\"), false, ""},
        {"C:\\windows", true, "C:\\windows"},
        {"C:\\", false, ""},
        {"C:", false, ""},
        {"", false, ""},
        {"C:\\?", false, ""},
        // A '?' stood for a character the conversion lost: never trimmed
        // back to the parent that does exist.
        {base.sub("Foo\\Ba\\??"), false, ""},
        {base.sub("Foo\\Ba\\??????\\Plug-ins"), false, ""},
        {base.sub("Foo\\Ba?"), false, ""},
    };
    for (const Case &c : cases) {
        GuardedText t(c.proposed);
        EXPECT_EQ(c.found, probeExistingFolder(t.field, sizeof t.field)) << c.proposed;
        if (c.found)
            EXPECT_EQ(c.left, std::string(t.field)) << c.proposed;
        EXPECT_TRUE(t.guardIntact());
    }
}

// Under UTF-8 a lone surrogate arrives as U+FFFD (EF BF BD): a lost
// character like '?', never trimmed back to the parent. Under a single-byte
// code page those bytes are three letters of a name.
TEST_F(FolderProbe, ReplacementCharacterIsALostCharacterUnderUtf8)
{
    const std::string proposed = base.sub("Foo\\Ba\\Gr\xEF\xBF\xBDn");
    GuardedText utf8(proposed);
    EXPECT_FALSE(probeExistingFolder(utf8.field, sizeof utf8.field, TextCoding::utf8));
    GuardedText singleByte(proposed);
    ASSERT_TRUE(probeExistingFolder(singleByte.field, sizeof singleByte.field, TextCoding::singleByte));
    EXPECT_EQ(base.sub("Foo\\Ba\\"), std::string(singleByte.field));

    struct Case {
        const char *text;
        size_t capacity;
        TextCoding coding;
        bool lost;
    } cases[] = {
        {"C:\\A?B", 8, TextCoding::singleByte, true},
        {"C:\\Ab\xEF\xBF\xBD", 9, TextCoding::utf8, true},
        {"C:\\Ab\xEF\xBF\xBD", 9, TextCoding::singleByte, false},
        {"C:\\Caf\xC3\xA9", 9, TextCoding::utf8, false},
        {"C:\\x\xEF\xBF", 7, TextCoding::utf8, false},
        // Only the field's own bytes count.
        {"C:\\Ab\xEF\xBF\xBD", 7, TextCoding::utf8, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.lost, lostInConversion(c.text, c.capacity, c.coding)) << c.text << " " << c.capacity;
}

TEST_F(FolderProbe, ProbedFolderBecomesTheCurrentOne)
{
    GuardedText t(base.sub("Foo\\Bar"));
    ASSERT_TRUE(probeExistingFolder(t.field, sizeof t.field));
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    EXPECT_STREQ(base.sub("Foo\\Ba").c_str(), current);
}

TEST(PathText, OnlyPathsFromADrivesRootAreAbsolute)
{
    struct Case { const char *text; bool absolute; } cases[] = {
        {"C:\\", true},        {"z:\\Plug-ins", true}, {"Z:Plug-ins", false}, {"C:", false},
        {"\\\\server\\share", false}, {"\\Plug-ins", false}, {"Plug-ins", false},   {"1:\\x", false},
        {"\xC9:\\x", false},   {"C:/x", false},        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.absolute, isAbsoluteDrivePath(c.text)) << c.text;
}

TEST(PathText, SegmentsAreResolvedAsWindowsReadsThem)
{
    struct Case { const char *text; bool resolved; const char *expected; } cases[] = {
        {"C:\\Good\\Plug-ins", true, "C:\\Good\\Plug-ins"},
        {"C:\\Good\\..\\Good\\Plug-ins", true, "C:\\Good\\Plug-ins"},
        {"C:\\Good\\.\\Plug-ins\\.\\", true, "C:\\Good\\Plug-ins\\"},
        {"C:\\a\\b\\..\\..\\c\\", true, "C:\\c\\"},
        {"C:\\a\\b\\..", true, "C:\\a\\"},
        {"C:\\a\\.", true, "C:\\a\\"},
        {"C:\\a\\\\b//c\\", true, "C:\\a\\b\\c\\"},
        {"C:\\a\\..", true, "C:\\"},
        {"C:\\..\\Windows", false, nullptr},
        {"C:\\a\\..\\..\\b", false, nullptr},
        // Windows drops the trailing dots and spaces of every segment; the
        // other characters stay as they are.
        {"C:\\Hosts\\Bar", true, "C:\\Hosts\\Bar"},
        {"C:\\Hosts\\Bar.", true, "C:\\Hosts\\Bar"},
        {"C:\\Hosts\\Bar. .", true, "C:\\Hosts\\Bar"},
        {"C:\\Hosts\\Bar ", true, "C:\\Hosts\\Bar"},
        {"C:\\Hosts\\Bar. .\\", true, "C:\\Hosts\\Bar\\"},
        {"C:\\Hosts. \\Bar..\\Plug-ins \\", true, "C:\\Hosts\\Bar\\Plug-ins\\"},
        {"C:\\a..\\.b\\ c.d\\", true, "C:\\a\\.b\\ c.d\\"},
        {"C:\\a b . c\\", true, "C:\\a b . c\\"},
        {"C:\\Bar.\\..\\x", true, "C:\\x"},
        // UTF-8 and code page texts alike: no byte of a longer character is
        // a dot or a space.
        {"C:\\M\xC3\xBCller. \\\xE7\x94\xBB\xE5\x83\x8F.", true, "C:\\M\xC3\xBCller\\\xE7\x94\xBB\xE5\x83\x8F"},
        {"C:\\Caf\xE9 .\\", true, "C:\\Caf\xE9\\"},
        // A segment of only dots and spaces other than "." and ".." names
        // no folder, wherever it stands.
        {"C:\\Filters\\A\\...\\", false, nullptr},
        {"C:\\Filters\\A\\...", false, nullptr},
        {"C:\\Filters\\....\\A", false, nullptr},
        {"C:\\a\\. .\\b", false, nullptr},
        {"C:\\a\\.. \\b", false, nullptr},
        {"C:\\a\\ \\b", false, nullptr},
        {"C:\\a\\. ", false, nullptr},
    };
    for (const Case &c : cases) {
        GuardedText t(c.text);
        EXPECT_EQ(c.resolved, resolvePathSegments(t.field, sizeof t.field)) << c.text;
        if (c.resolved)
            EXPECT_STREQ(c.expected, t.field) << c.text;
        EXPECT_TRUE(t.guardIntact());
    }
}

// Checked before the existence test, which could cut "..." back to "..".
TEST(PathText, SegmentOfOnlyDotsAndSpacesNamesNoFolder)
{
    struct Case { const char *text; bool namesNone; } cases[] = {
        {"C:\\Filters\\A\\...\\", true},
        {"C:\\Filters\\A\\...", true},
        {"C:\\Filters\\....\\A", true},
        {"C:\\a\\. .\\b", true},
        {"C:\\a\\.. ", true},
        {"C:\\a/ /b", true},
        {"C:\\ ", true},
        {"C:\\a\\..\\.\\b\\", false},
        {"C:\\a\\\\b", false},
        {"C:\\a...\\.b\\ c\\Bar. .", false},
        {"C:\\", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.namesNone, hasSegmentNamingNoFolder(c.text, strlen(c.text) + 1)) << c.text;
    // Only the field's own bytes count: the "..." lies beyond it.
    EXPECT_FALSE(hasSegmentNamingNoFolder("C:\\a\\...", 5));
}
