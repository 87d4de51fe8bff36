// The languages' texts as plain text logic: the choice of a language, the
// files' lines, the templates; and the faces chosen for scripts, with
// Debian's fonts under Wine.
#include "app/installer_texts.h"
#include "app/language_texts.h"
#include "skin/script_font.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

namespace {

TEST(LanguageChoice, ExactThenScriptThenPrimaryThenFirst)
{
    const unsigned short kit[] = {0x0409, 0x0407, 0x040C, 0x0C0A, 0x0416, 0x0411, 0x0804};
    const unsigned short germanFirst[] = {0x0407, 0x0409};
    // Both Chinese scripts and both Portuguese, in the kit's order.
    const unsigned short both[] = {0x0409, 0x0416, 0x0816, 0x0804, 0x0404};
    const unsigned short traditionalFirst[] = {0x0409, 0x0404, 0x0804};
    const unsigned short norwegian[] = {0x0409, 0x0414};
    const unsigned short bothNorwegian[] = {0x0409, 0x0414, 0x0814};
    const unsigned short newer[] = {0x0409, 0x041F, 0x0405, 0x041D, 0x0406, 0x0414, 0x040B, 0x040E, 0x0422, 0x0408};
    const struct {
        const unsigned short *carried;
        int count;
        unsigned short user;
        int chosen;
    } cases[] = {
        {kit, 7, 0x0409, 0},  {kit, 7, 0x0407, 1}, {kit, 7, 0x0C07, 1},  // German (Austria)
        {kit, 7, 0x0807, 1},  {kit, 7, 0x0C0C, 2}, {kit, 7, 0x040A, 3},  // Spanish, traditional sort
        {kit, 7, 0x0816, 4},                                              // Portuguese (Portugal)
        {kit, 7, 0x0411, 5},  {kit, 7, 0x0404, 6},                        // Chinese (Taiwan): the Simplified
        {kit, 7, 0x0809, 0},  {kit, 7, 0x0462, 0}, {kit, 7, 0x0000, 0},   // Frisian, none
        {germanFirst, 2, 0x0462, 0}, {germanFirst, 2, 0x0809, 1}, {germanFirst, 2, 0x0407, 0},
        {both, 5, 0x0404, 4},  {both, 5, 0x0C04, 4}, {both, 5, 0x1404, 4},  // Taiwan, Hong Kong, Macao
        {both, 5, 0x7C04, 4},  {both, 5, 0x0804, 3}, {both, 5, 0x1004, 3},  // zh-Hant; China, Singapore
        {both, 5, 0x0004, 3},  {both, 5, 0x0816, 2}, {both, 5, 0x0416, 1},  // zh-Hans; Portugal, Brazil
        {both, 5, 0x2C16, 1},                                             // Angola: the first Portuguese
        {traditionalFirst, 3, 0x1004, 2}, {traditionalFirst, 3, 0x0C04, 1},
        // Norwegian: Bokmal for itself, for Nynorsk and for "no" alone
        // (the primary language), unless Nynorsk is carried too.
        {norwegian, 2, 0x0414, 1}, {norwegian, 2, 0x0814, 1}, {norwegian, 2, 0x0014, 1},
        {norwegian, 2, 0x7C14, 1}, {norwegian, 2, 0x7814, 1}, {norwegian, 2, 0x041D, 0},  // nb, nn alone; Swedish
        {bothNorwegian, 3, 0x0814, 2}, {bothNorwegian, 3, 0x0414, 1}, {bothNorwegian, 3, 0x0014, 1},
        // The nine of the kit's newer languages, each for itself.
        {newer, 10, 0x041F, 1}, {newer, 10, 0x0405, 2}, {newer, 10, 0x041D, 3}, {newer, 10, 0x081D, 3},  // Finland's Swedish
        {newer, 10, 0x0406, 4}, {newer, 10, 0x0414, 5}, {newer, 10, 0x040B, 6}, {newer, 10, 0x040E, 7},
        {newer, 10, 0x0422, 8}, {newer, 10, 0x0408, 9}, {newer, 10, 0x041B, 0},  // Slovak: none of them
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.chosen, chooseLanguage(c.carried, c.count, c.user)) << std::hex << c.user;
}

TEST(LanguageFile, LinesKeysAndLineBreaks)
{
    static LanguageTexts texts;
    const char file[] = "# a comment = not a text\r\n"
                        "language = 0c0C\r\n"
                        "prompt =  two spaces, one kept\n"
                        "\n"
                        "button.exit=Quitter\n"
                        "folder.failure = {maker} : \xC3\xA9\\nC:\\Plug-ins\n"
                        "no.such.key = passed over\n"
                        "status.exit = ends without a line break";
    texts.apply(file, strlen(file));
    EXPECT_EQ(0x0C0C, texts.language);
    EXPECT_STREQ(L" two spaces, one kept", texts[textPrompt]);
    EXPECT_STREQ(L"Quitter", texts[textExitName]);
    EXPECT_STREQ(L"{maker} : \u00E9\r\nC:\\Plug-ins", texts[textFolderFailure]);
    EXPECT_STREQ(L"ends without a line break", texts[textExitStatus]);
    EXPECT_STREQ(L"", texts[textTitle]);
    EXPECT_EQ(0x0C0C, languageOfTexts(file, strlen(file)));
    texts.nameMaker("\xC3\x89lan");
    EXPECT_STREQ(L"\u00C9lan : \u00E9\r\nC:\\Plug-ins", texts[textFolderFailure]);
    EXPECT_EQ(0, languageOfTexts("prompt = x", 10));
}

// A language's words for the build's components: the keys of the screen's
// check boxes, each text cut to its field, whole characters.
TEST(LanguageFile, ComponentWordsByNumber)
{
    const struct {
        const char *key;
        bool found;
        int component;
        bool status;
    } keys[] = {
        {"component.1.caption", true, 0, false}, {"component.14.status", true, 13, true},
        {"component.15.caption", false, 0, false}, {"component.0.caption", false, 0, false},
        {"component.01.caption", false, 0, false}, {"component.1.title", false, 0, false},
        {"component.1", false, 0, false}, {"component..caption", false, 0, false},
        {"component.99999999999999999999.status", false, 0, false}, {"prompt", false, 0, false},
    };
    for (const auto &k : keys) {
        int component = -1;
        bool status = false;
        EXPECT_EQ(k.found, findComponentKey(k.key, strlen(k.key), component, status)) << k.key;
        if (k.found) {
            EXPECT_EQ(k.component, component) << k.key;
            EXPECT_EQ(k.status, status) << k.key;
        }
    }

    static LanguageTexts texts;
    // 38 letters and a character beyond U+FFFF: the pair does not fit the
    // 39 a caption holds.
    std::string longCaption(38, 'x');
    longCaption += "\xF0\x9F\x98\x80";
    std::string file = "component.2.caption = D\xC3\xA9mo ; [Glimmerock]\n"
                       "component.2.status = Cochez pour installer le filtre\n"
                       "component.3.caption = " + longCaption + "\n"
                       "component.15.caption = passed over\n";
    texts.apply(file.c_str(), file.size());
    EXPECT_STREQ(L"D\u00E9mo ; [Glimmerock]", texts.components[1].caption);
    EXPECT_STREQ(L"Cochez pour installer le filtre", texts.components[1].status);
    EXPECT_STREQ(std::wstring(38, L'x').c_str(), texts.components[2].caption);
    EXPECT_STREQ(L"", texts.components[0].caption);
    EXPECT_STREQ(L"", texts.components[2].status);
}

// CLDR's plural rules for whole numbers, a few counts of each language.
TEST(LanguagePlural, FormsOfCounts)
{
    const struct {
        unsigned short language;
        unsigned long count;
        PluralForm form;
    } cases[] = {
        {0x0409, 1, pluralOne},   {0x0409, 2, pluralOther},  {0x0409, 0, pluralOther}, {0x0407, 21, pluralOther},
        // Polish: 1 alone is one; 2-4, 22-24 few; the rest many.
        {0x0415, 1, pluralOne},   {0x0415, 2, pluralFew},    {0x0415, 4, pluralFew},   {0x0415, 5, pluralMany},
        {0x0415, 12, pluralMany}, {0x0415, 14, pluralMany},  {0x0415, 21, pluralMany}, {0x0415, 22, pluralFew},
        {0x0415, 112, pluralMany}, {0x0415, 0, pluralMany},
        // Russian: 1, 21, 101 one; 2-4, 22-24 few; 5-20, 11-14 many.
        {0x0419, 1, pluralOne},   {0x0419, 2, pluralFew},    {0x0419, 5, pluralMany},  {0x0419, 11, pluralMany},
        {0x0419, 12, pluralMany}, {0x0419, 21, pluralOne},   {0x0419, 22, pluralFew},  {0x0419, 111, pluralMany},
        {0x0419, 101, pluralOne}, {0x0422, 3, pluralFew},
        {0x040C, 0, pluralOne},   {0x040C, 1, pluralOne},    {0x040C, 2, pluralOther}, {0x040C, 1000000, pluralMany},
        {0x0C0A, 1, pluralOne},   {0x0C0A, 2000000, pluralMany}, {0x0410, 1000001, pluralOther},
        {0x0416, 0, pluralOne},   {0x0816, 0, pluralOther},  {0x0816, 1, pluralOne},   {0x0816, 3000000, pluralMany},
        {0x0411, 1, pluralOther}, {0x0804, 1, pluralOther},  {0x0404, 5, pluralOther}, {0x0412, 1, pluralOther},
        {0x0405, 3, pluralFew},   {0x0405, 5, pluralOther},  {0x0424, 101, pluralOne}, {0x0424, 2, pluralTwo},
        {0x0424, 3, pluralFew},   {0x041A, 21, pluralOne},   {0x041A, 11, pluralOther}, {0x0418, 2, pluralFew},
        {0x0418, 20, pluralOther}, {0x0418, 101, pluralFew}, {0x0426, 10, pluralZero}, {0x0426, 21, pluralOne},
        {0x0427, 11, pluralOther}, {0x0427, 2, pluralFew},   {0x0401, 0, pluralZero},  {0x0401, 2, pluralTwo},
        {0x0401, 3, pluralFew},   {0x0401, 11, pluralMany},  {0x0401, 100, pluralOther}, {0x040D, 2, pluralTwo},
        {0x040D, 3, pluralOther}, {0x040F, 21, pluralOne},   {0x0439, 0, pluralOne},
        // Czech: 1 one, 2-4 few, the rest (22 too) other; Ukrainian as Russian.
        {0x0405, 1, pluralOne},   {0x0405, 2, pluralFew},    {0x0405, 4, pluralFew},   {0x0405, 0, pluralOther},
        {0x0405, 22, pluralOther}, {0x0405, 101, pluralOther},
        {0x0422, 1, pluralOne},   {0x0422, 4, pluralFew},    {0x0422, 5, pluralMany},  {0x0422, 11, pluralMany},
        {0x0422, 21, pluralOne},  {0x0422, 24, pluralFew},   {0x0422, 112, pluralMany},
        // Turkish, Hungarian, Greek, Swedish, Danish, Norwegian, Finnish: one (1) and other.
        {0x041F, 1, pluralOne},   {0x041F, 2, pluralOther},  {0x040E, 1, pluralOne},   {0x040E, 0, pluralOther},
        {0x0408, 1, pluralOne},   {0x0408, 21, pluralOther}, {0x041D, 1, pluralOne},   {0x041D, 5, pluralOther},
        {0x0406, 1, pluralOne},   {0x0406, 0, pluralOther},  {0x0414, 1, pluralOne},   {0x0814, 2, pluralOther},
        {0x040B, 1, pluralOne},   {0x040B, 1000000, pluralOther},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.form, pluralForm(c.language, c.count)) << std::hex << c.language << std::dec << " " << c.count;
}

// Each language the installer carries gives every form its counts take
// (the build's check, as the installer picks the forms).
TEST(LanguagePlural, CarriedLanguagesGiveEveryFormTheirCountsTake)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    static LanguageTexts texts;
    int carried = 0;
    for (int i = 1;; i++) {
        size_t size = 0;
        char *bytes = loadCarriedLanguage(image, i, size);
        if (!bytes)
            break;
        texts = LanguageTexts{};
        texts.apply(bytes, size);
        HeapFree(GetProcessHeap(), 0, bytes);
        carried++;
        for (unsigned long count = 1; count <= 1000000; count = count < 300 ? count + 1 : count * 10)
            for (TextKey zeroForm : {textMoreSameZero, textMoreZero}) {
                TextKey key = countedTextKey(zeroForm, pluralForm(texts.language, count));
                EXPECT_NE(0, texts[key][0]) << std::hex << texts.language << std::dec << " " << count << " "
                                            << textKeyNames[key];
            }
        for (TextKey key : {textTitle, textBrowseEntry, textBrowseEntryName, textHostAllVersions})
            EXPECT_NE(0, texts[key][0]) << std::hex << texts.language << " " << textKeyNames[key];
    }
    FreeLibrary(image);
    EXPECT_GT(carried, 0);
}

TEST(LanguageTemplate, PlaceholdersFilled)
{
    const TemplateValue values[] = {{L"item", L"A.8bf"}, {L"count", L"3"}, {L"folder", L"C:\\\u30D5\\"}};
    const struct {
        const wchar_t *pattern;
        size_t capacity;
        const wchar_t *filled;
        bool fitted;
    } cases[] = {
        {L"{item} into\r\n{folder}", 100, L"A.8bf into\r\nC:\\\u30D5\\", true},
        {L"{count} {count}{item}", 100, L"3 3A.8bf", true},
        {L"{unknown} {item", 100, L"{unknown} {item", true},
        {L"\u9805\u76EE {count}\u500B", 100, L"\u9805\u76EE 3\u500B", true},
        {L"{item} and more", 8, L"A.8bf a", false},
        {L"x\U0001F600", 3, L"x", false},  // never half a surrogate pair
        {L"", 1, L"", true},
    };
    for (const auto &c : cases) {
        wchar_t field[100];
        EXPECT_EQ(c.fitted, fillTemplate(field, c.capacity, c.pattern, values, 3));
        EXPECT_STREQ(c.filled, field);
    }
}

// Without carried languages (as in the tests' own programs): the kit's
// English for every key, the maker's settings for its own.
TEST(LanguageFile, KitEnglishGivesEveryKey)
{
    static InstallerTexts texts;
    loadInstallerTexts(texts, GetModuleHandleW(nullptr), 0x0407);
    EXPECT_EQ(0x0409, texts.words.language);
    // Every key, of the counted texts the forms English counts take (one and other) alone.
    for (int key = 0; key < textKeyCount; key++) {
        bool given = true;
        for (TextKey zeroForm : {textMoreSameZero, textMoreZero})
            if (key >= zeroForm && key < zeroForm + pluralFormCount)
                given = key == zeroForm + pluralOne || key == zeroForm + pluralOther;
        EXPECT_EQ(given, texts.words[(TextKey)key][0] != 0) << textKeyNames[key];
    }
    EXPECT_STREQ(L"Tarnwick Plugins : Installation", texts.words[textTitle]);
    EXPECT_STREQ(L"******** BROWSE ********", texts.words[textBrowseEntry]);
    EXPECT_EQ(nullptr, wcsstr(texts.words[textFolderFailure], L"{maker}"));
    EXPECT_FALSE(texts.rightToLeft);
}

// The faces chosen have a glyph for every character, right-to-left
// scripts read so; English keeps the skin's own face.
TEST(ScriptFace, EveryScriptHasItsGlyphs)
{
    const struct {
        unsigned short language;
        const wchar_t *text;
        bool rightToLeft;
    } cases[] = {
        {0x0411, L"\u30D5\u30A9\u30EB\u30C0\u30FC\u3092\u9078\u629E", false},  // Japanese
        {0x0419, L"\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435 \u043F\u0430\u043F\u043A\u0443", false},
        {0x0401, L"\u0627\u062E\u062A\u0631 \u0627\u0644\u0645\u062C\u0644\u062F", true},  // Arabic
        {0x040D, L"\u05D1\u05D7\u05E8 \u05EA\u05D9\u05E7\u05D9\u05D9\u05D4", true},        // Hebrew
        {0x0804, L"\u8BF7\u9009\u62E9\u6587\u4EF6\u5939", false},                           // Chinese
        {0x0412, L"\uD3F4\uB354\uB97C \uC120\uD0DD", false},                                // Korean
        {0x0415, L"Wybierz folder, w kt\u00F3rym zostan\u0105", false},                     // Polish
        {0x0408, L"\u0395\u03C0\u03B9\u03BB\u03AD\u03BE\u03C4\u03B5 \u03C6\u03AC\u03BA\u03B5\u03BB\u03BF", false},  // Greek
        {0x0422, L"\u0412\u0438\u0431\u0435\u0440\u0456\u0442\u044C \u0457\u0457 \u0491\u0454", false},  // Ukrainian
        {0x041F, L"Kurulumu ba\u015Flat\u0131n, \u0130\u011F", false},                    // Turkish
        {0x0405, L"Vyberte slo\u017Eku, kter\u00E1 \u0159\u016F\u011B", false},          // Czech
        {0x040E, L"Telep\u00EDt\u00E9s, \u0151\u0171", false},                            // Hungarian
        {0x0406, L"V\u00E6lg mappe, pr\u00F8v \u00E5", false},                             // Danish
    };
    for (const auto &c : cases) {
        ScriptFont font = chooseScriptFont(c.language, &c.text, 1);
        const wchar_t *face = font.face[0] ? font.face : L"MS Sans Serif";
        EXPECT_TRUE(faceCovers(face, font.charset, &c.text, 1)) << std::hex << c.language << " " << utf8Of(face);
        EXPECT_EQ(c.rightToLeft, font.rightToLeft) << std::hex << c.language;
    }
    // What the skin's own face lacks: no face of its own has it either.
    const wchar_t *japanese = L"\u30D5\u30A9\u30EB\u30C0\u30FC";
    EXPECT_FALSE(faceCovers(L"MS Sans Serif", ANSI_CHARSET, &japanese, 1));
    const wchar_t *english = L"Select folder where setup will install files:";
    EXPECT_EQ(0, chooseScriptFont(0x0409, &english, 1).face[0]);
    EXPECT_EQ(0, chooseScriptFont(0x0407, &english, 1).face[0]);
}

} // namespace
