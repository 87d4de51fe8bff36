// An installer whose maker wrote its texts in other scripts (French,
// Japanese, Russian), built twice: with the UTF-8 code page, and without it
// as Windows before 10 1903 runs it (code page 1252 here). Both show every
// text as it was written: the title, what a screen reader hears, the
// message boxes and the painted texts. This test runs under the UTF-8 code
// page itself, so its own ANSI texts are UTF-8.
#include "app/screen_layout.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_window.h"
#include "skin/script_font.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/screen_reader.h"
#include "support/text_shape.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The texts of tests/app/CMakeLists.txt's ElanSetup, as written there.
const char title[] = "Installation des filtres \xC3\x89lan";
const char prompt[] = "\xE3\x82\xA4\xE3\x83\xB3\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xBC\xE3\x83\xAB\xE5\x85\x88\xE3\x81"
                      "\xAE\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80\xE3\x83\xBC:";  // インストール先のフォルダー:
const char caption[] = "\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD1\x82\xD1\x80 \xD0\xAD\xD0\xBB\xD0\xB0\xD0\xBD";  // Фильтр Элан
const char *const finishedLines[3] = {"Installation termin\xC3\xA9" "e.",
                                      "Red\xC3\xA9marrez l'\xC3\xA9" "diteur d'images",
                                      "pour activer les filtres \xC3\x89lan."};
const char componentStatus[] = "\xD0\x92\xD1\x8B\xD0\xB1\xD0\xB5\xD1\x80\xD0\xB8\xD1\x82\xD0\xB5, \xD1\x87\xD1\x82\xD0\xBE\xD0\xB1\xD1\x8B "
                                "\xD1\x83\xD1\x81\xD1\x82\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB8\xD1\x82\xD1\x8C \xD1\x84\xD0\xB8\xD0\xBB\xD1\x8C\xD1\x82\xD1\x80 "
                                "\xD0\xAD\xD0\xBB\xD0\xB0\xD0\xBD";  // Выберите, чтобы установить фильтр Элан
const char linkStatus[] = "Ouvrir la page d'aide d'\xC3\x89lan";
const char folderName[] = "\xC3\x89" "diteur M\xC3\xBCller";  // Éditeur Müller, in code page 1252 too

struct Build {
    const char *name;
    const char *exePath;  // Unix path
};
const Build builds[] = {{"Utf8CodePage", ELAN_SETUP_EXE_PATH},
                        {"SystemCodePage", ELAN_SETUP_SYSTEM_CODE_PAGE_EXE_PATH}};

void PrintTo(const Build &b, std::ostream *out)
{
    *out << b.name;
}

std::wstring windowText(HWND window)
{
    wchar_t text[400] = L"";
    GetWindowTextW(window, text, 400);
    return text;
}

class ScriptTexts : public ::testing::TestWithParam<Build> {
protected:
    InstallerDriver installer;
    std::string exe = windowsPathOf(GetParam().exePath);
};

// The title, every reader name and description, and the painted prompt and
// check box caption, each as the maker wrote it.
TEST_P(ScriptTexts, TitleReaderNamesAndPaintedTextsAreTheMakers)
{
    ASSERT_TRUE(installer.start(exe, title));
    HWND window = installer.window();
    EXPECT_EQ(wideOf(title), windowText(window));

    ScreenReader reader;
    ASSERT_TRUE(reader.open(window)) << std::hex << reader.lastResult;
    EXPECT_EQ(title, reader.name());
    std::vector<std::string> names;
    for (const ReaderItem &item : reader.items())
        names.push_back(item.name);
    for (const char *name : {caption, finishedLines[0], finishedLines[1], finishedLines[2]})
        EXPECT_EQ(1, std::count(names.begin(), names.end(), std::string(name))) << name;
    // The prompt is read as its text and as the chooser's name, its label.
    EXPECT_EQ(2, std::count(names.begin(), names.end(), std::string(prompt))) << prompt;
    EXPECT_EQ(ROLE_SYSTEM_COMBOBOX, reader.item(prompt, ROLE_SYSTEM_COMBOBOX).role);
    EXPECT_EQ(2, reader.item(caption).child) << "the one check box, after the chooser";
    EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, reader.item(caption).role);

    // Painted through the wide calls: the shapes of these very texts. The
    // ANSI calls would have drawn '?' or other letters in the system's
    // code page.
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    RECT client;
    GetClientRect(window, &client);
    ScreenLayout l = computeScreenLayout(client.right, client.bottom);
    TextShape background(image, client.right, client.bottom);
    // In the face the installer chose for what it draws: its English, with
    // a Japanese prompt that the skin's own face has no glyphs for.
    std::wstring drawnTexts[] = {wideOf(prompt), wideOf(caption), wideOf(finishedLines[0]), wideOf(finishedLines[1]),
                                 wideOf(finishedLines[2]), wideOf(componentStatus), wideOf(linkStatus)};
    const wchar_t *drawn[7];
    for (int i = 0; i < 7; i++)
        drawn[i] = drawnTexts[i].c_str();
    screenScriptFont = chooseScriptFont(0x0409, drawn, 7);
    EXPECT_NE(0, screenScriptFont.face[0]) << "the skin's own face lacks the prompt's glyphs";
    HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", 13, 0);
    screenScriptFont = ScriptFont{};
    RECT promptArea = {l.prompt.x, l.prompt.y, l.prompt.x + 300, l.prompt.y + 16};
    RECT captionArea = {l.selector.x + 20, l.selector.y, l.selector.x + 200, l.selector.y + 16};
    std::vector<std::pair<int, int>> promptShape =
        background.drawn(l.prompt.x, l.prompt.y, wideOf(prompt), promptArea, font, false);
    std::vector<std::pair<int, int>> captionShape =
        background.drawn(l.selector.x + 20, l.selector.y, wideOf(caption), captionArea, font, true);
    EXPECT_FALSE(promptShape.empty());
    EXPECT_FALSE(captionShape.empty());
    EXPECT_TRUE(promptShape == shapeOnWindow(window, background, promptArea, promptShape)) << "prompt";
    EXPECT_TRUE(captionShape == shapeOnWindow(window, background, captionArea, captionShape)) << "caption";
    DeleteObject(font);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A folder that cannot be made: the box's caption is the title, and its
// text holds the folder as the registry names it and the rest as written,
// each part converted from its own code page.
TEST_P(ScriptTexts, MessageBoxReadsBackExactly)
{
    TempFolder base{"elan"};
    ScratchRegistry registry;
    std::string plugins = base.sub(std::string(folderName) + "\\Plug-Ins");
    ASSERT_TRUE(makeFolders(plugins));
    // A file where the installer would make its subfolder.
    ASSERT_TRUE(writeWholeFile(plugins + "\\Elan", "in the way"));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, "software\\Elan\\" + uniqueKeyName("elan"), "PluginPath",
                                   plugins));

    ASSERT_TRUE(installer.start(exe, title));
    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_FALSE(entries.empty());
    std::string folder = std::string(folderName) + "\\Plug-Ins\\Elan\\";
    ASSERT_NE(std::string::npos, entries[0].find(folder)) << entries[0];
    PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);

    HWND box = waitForOwnedWindow(installer.window(), "#32770", 20000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(wideOf(title), windowText(box));
    wchar_t text[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    std::wstring message = text;
    std::wstring opening = L"Elan could not open or create the folder\r\n";
    EXPECT_EQ(opening, message.substr(0, opening.size())) << utf8Of(message);
    EXPECT_NE(std::wstring::npos, message.find(wideOf(entries[0]) + L"\r\n\r\n")) << utf8Of(message);
    EXPECT_NE(std::wstring::npos, message.find(wideOf(folder))) << utf8Of(message);
    EXPECT_NE(std::wstring::npos, message.find(L"Please choose another folder and try again.")) << utf8Of(message);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));
    EXPECT_EQ(0u, installer.closeAndWait());
}

INSTANTIATE_TEST_SUITE_P(Builds, ScriptTexts, ::testing::ValuesIn(builds),
                         [](const ::testing::TestParamInfo<Build> &info) { return std::string(info.param.name); });

// The skin's font has a glyph for every character of the French and Russian
// texts it paints (Liberation Sans stands for MS Sans Serif under Wine).
TEST(ScriptGlyphs, SkinFontCoversTheLatinAndCyrillicTexts)
{
    HDC dc = CreateCompatibleDC(nullptr);
    for (int height : {13, 16}) {
        HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", height, 0);
        HGDIOBJ kept = SelectObject(dc, font);
        for (const char *text : {caption, finishedLines[0], finishedLines[1], finishedLines[2], folderName}) {
            std::wstring wide = wideOf(text);
            std::vector<WORD> glyphs(wide.size());
            ASSERT_EQ(wide.size(), GetGlyphIndicesW(dc, wide.c_str(), (int)wide.size(), glyphs.data(),
                                                     GGI_MARK_NONEXISTING_GLYPHS));
            EXPECT_EQ(glyphs.end(), std::find(glyphs.begin(), glyphs.end(), (WORD)0xFFFF)) << text;
        }
        SelectObject(dc, kept);
        DeleteObject(font);
    }
    DeleteDC(dc);
}

} // namespace
