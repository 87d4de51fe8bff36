// An installer built under another maker's name (Quillmoss) with its own
// title, texts, icon, file name and version: what it scans, offers, writes
// and shows is the maker's, and its image holds no word of the default
// maker's.
#include "../discovery/discovery_test_paths.h"
#include "app/screen_layout.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_window.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/text_shape.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

const char title[] = "Quillmoss Works Setup";
const char browseEntry[] = "******** BROWSE ********";

std::string exePath()
{
    return windowsPathOf(QUILLMOSS_SETUP_EXE_PATH);
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return (char)tolower((unsigned char)c); });
    return text;
}

// The text as single bytes and as UTF-16 (the version resource's strings).
bool holdsWord(const std::string &bytes, const std::string &word)
{
    std::string wide;
    for (char c : word)
        wide += std::string(1, c) + '\0';
    return bytes.find(word) != std::string::npos || bytes.find(wide) != std::string::npos;
}

TEST(Rebranded, ImageHoldsNoWordOfTheDefaultMaker)
{
    std::string bytes;
    ASSERT_TRUE(readWholeFile(exePath(), bytes));
    std::string folded = lowered(bytes);
    for (const char *word : {"tarnwick", "glimmerock"})
        EXPECT_FALSE(holdsWord(folded, word)) << word;
    for (const char *word : {"Quillmoss", "Software\\Quillmoss", title, "Open the Quillmoss Works help page"})
        EXPECT_TRUE(holdsWord(bytes, word)) << word;
}

TEST(Rebranded, FileNameManifestAndIconAreTheMakers)
{
    std::string exe = exePath();
    EXPECT_EQ("QuillmossFilters.exe", exe.substr(exe.find_last_of('\\') + 1));
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);

    std::string manifest = resourceBytes(image, MAKEINTRESOURCEA(1), RT_MANIFEST);
    EXPECT_NE(std::string::npos,
              manifest.find("<assemblyIdentity type=\"win32\" name=\"Quillmoss.Plugins.Setup\" version=\"3.2.0.0\"/>"))
        << manifest;
    EXPECT_NE(std::string::npos, manifest.find("<description>Quillmoss Works Setup</description>")) << manifest;

    // The icon group holds the file's two images, byte for byte.
    std::string icon;
    ASSERT_TRUE(readWholeFile(windowsPathOf(QUILLMOSS_ICON_PATH), icon));
    std::string group = resourceBytes(image, "MAINICON", RT_GROUP_ICON);
    ASSERT_EQ(6u + 2 * 14, group.size());
    for (int i = 0; i < 2; i++) {
        const char *entry = group.data() + 6 + 14 * i;
        const char *fileEntry = icon.data() + 6 + 16 * i;
        EXPECT_EQ(fileEntry[0], entry[0]) << "width of image " << i;
        WORD id = *(const WORD *)(entry + 12);
        DWORD size = *(const DWORD *)(fileEntry + 8), offset = *(const DWORD *)(fileEntry + 12);
        EXPECT_EQ(icon.substr(offset, size), resourceBytes(image, MAKEINTRESOURCEA(id), RT_ICON)) << i;
    }
    FreeLibrary(image);
}

struct RebrandedRun : ::testing::Test {
    TempFolder base{"qm"};
    ScratchRegistry registry;
    InstallerDriver installer;

    std::string folder(const std::string &relative)
    {
        std::string path = base.sub(relative);
        EXPECT_TRUE(makeFolders(path)) << path;
        return path;
    }
};

// The maker's own key is scanned under its name; its subfolder follows every
// folder, and a folder already named after it stands for the one above. The
// default maker's key is not looked at.
TEST_F(RebrandedRun, ScansItsOwnKeyAndOffersItsSubfolder)
{
    std::string editor = folder("Editor\\Plug-ins");
    std::string other = folder("Other\\Plug-ins");
    folder("Other\\Plug-ins\\Quillmoss");
    std::string old = folder("Old\\Plug-ins");
    std::string key = "software\\Quillmoss\\" + uniqueKeyName("qm");
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key + "\\a", "PluginPath", editor));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key + "\\b", "PluginPath", other + "\\Quillmoss"));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, "software\\Tarnwick\\" + uniqueKeyName("qm"), "PluginPath", old));

    ASSERT_TRUE(installer.start(exePath(), title));
    std::vector<std::string> expected = {canonicalFolder(editor) + "Quillmoss\\",
                                         canonicalFolder(other) + "Quillmoss\\", browseEntry};
    EXPECT_EQ(expected, installer.chooserEntries());
    char shown[100] = "";
    GetWindowTextA(installer.window(), shown, sizeof shown);
    EXPECT_STREQ(title, shown);
}

// The preset block goes under the maker's root, in both hives.
TEST_F(RebrandedRun, WritesPresetsUnderItsRoot)
{
    const char *const keys[] = {"Software\\Quillmoss\\Pallidor", "Software\\Tarnwick\\Pallidor"};
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        for (const char *key : keys)
            RegDeleteKeyA(hive, key);
    ASSERT_TRUE(installer.start(exePath(), title));
    std::string target = installer.browseToDesktop();
    ASSERT_FALSE(target.empty());
    ASSERT_TRUE(installer.installAndWaitFinished());
    EXPECT_TRUE(fileExists(target + "LanternGlow.8bf"));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        char data[64];
        DWORD size = sizeof data;
        EXPECT_EQ(ERROR_SUCCESS, RegGetValueA(hive, keys[0], "Portrait01", RRF_RT_REG_BINARY, nullptr, data, &size));
        HKEY old = nullptr;
        EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(hive, keys[1], 0, KEY_READ, &old));
        RegDeleteKeyA(hive, keys[0]);
    }
    DeleteFileA((target + "LanternGlow.8bf").c_str());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The prompt, the status line over the link and, after the install, the
// finished lines are the maker's, as drawn on the screen.
TEST_F(RebrandedRun, ShowsItsTextsOnTheScreen)
{
    std::string exe = exePath();
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    ASSERT_TRUE(installer.start(exe, title));
    HWND window = installer.window();
    RECT client;
    GetClientRect(window, &client);
    ScreenLayout l = computeScreenLayout(client.right, client.bottom);
    TextShape background(image, client.right, client.bottom);
    ASSERT_TRUE(background.loaded());
    HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", 13, 0);

    auto shapeOnScreen = [&](const RECT &area, const PixelShape &awaited) {
        return shapeOnWindow(window, background, area, awaited);
    };
    RECT promptArea = {l.prompt.x, l.prompt.y, l.prompt.x + 300, l.prompt.y + 16};
    std::vector<std::pair<int, int>> prompt = background.drawn(l.prompt.x, l.prompt.y, L"Where should the Quillmoss filters go?",
                                                 promptArea, font);
    EXPECT_FALSE(prompt.empty());
    EXPECT_TRUE(prompt == shapeOnScreen(promptArea, prompt)) << "prompt";
    // The shapes tell texts apart: the default prompt's is another.
    EXPECT_FALSE(prompt == background.drawn(l.prompt.x, l.prompt.y, L"Select folder where setup will install files:",
                                            promptArea, font));

    // Over the link, the status line shows the link's status text.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(l.link.x + 3, l.link.y + 5));
    const RECT &line = l.statusLine;
    std::vector<std::pair<int, int>> status =
        background.drawn(line.left, line.top, L"Open the Quillmoss Works help page", line, font);
    EXPECT_FALSE(status.empty());
    EXPECT_TRUE(status == shapeOnScreen(line, status)) << "status line";

    // After the install, the finished lines in the larger font.
    std::string target = installer.browseToDesktop();
    ASSERT_FALSE(target.empty());
    ASSERT_TRUE(installer.installAndWaitFinished());
    HFONT large = SkinWindow::createSkinFont(L"ms sans serif", 16, 0);
    const std::wstring lines[3] = {L"The filters are in place.", L"Start your image editor again",
                                   L"and look under Filters."};
    RECT finishedArea = {l.finishedTextX, l.finishedTextY[0], client.right, l.finishedTextY[2] + 20};
    std::vector<std::pair<int, int>> finished =
        background.drawnLines(l.finishedTextX, l.finishedTextY, lines, 3, finishedArea, large);
    EXPECT_FALSE(finished.empty());
    EXPECT_TRUE(finished == shapeOnScreen(finishedArea, finished)) << "finished lines";
    DeleteFileA((target + "LanternGlow.8bf").c_str());
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyA(hive, "Software\\Quillmoss\\Pallidor");
    DeleteObject(large);
    DeleteObject(font);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
