// The installer with plug-in folders named in Latin, Greek, Cyrillic and CJK
// letters: the product, whose manifest asks for the UTF-8 code page, lists
// and installs into them; the same installer built without that setting (as
// Windows before 10 1903 runs it) lists none of the names its code page
// cannot carry, and reports such a folder picked in the folder browser.
// This program's own ANSI texts are UTF-8; the texts in this file are UTF-8.
#include "resources/resource_ids.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

const char browseEntry[] = "******** BROWSE ********";

// The form admission gives an ASCII path: lower case, a capital at the start
// and after every non-letter.
std::string canonicalAscii(std::string path)
{
    for (size_t i = 0; i < path.size(); i++) {
        char &c = path[i];
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        char before = i ? path[i - 1] : ' ';
        bool afterLetter = (before >= 'a' && before <= 'z') || (before >= 'A' && before <= 'Z');
        if (!afterLetter && c >= 'a' && c <= 'z')
            c = (char)(c - 'a' + 'A');
    }
    return path;
}

class ScriptFolderInstall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ((UINT)CP_UTF8, GetACP());
        const HKEY user = HKEY_CURRENT_USER, machine = HKEY_LOCAL_MACHINE;
        std::string tag = uniqueKeyName("sf");
        muller = folder("Müller\\Plug-ins");
        omega = folder("Ωμέγα\\Plug-ins");
        privet = folder("Привет\\Plug-ins");
        gazo = folder("画像\\Plug-ins");
        ASSERT_TRUE(registry.setString(user, "software\\tarnwick\\" + tag + "\\Müller", "PlugInFolder", muller));
        ASSERT_TRUE(registry.setString(machine, "software\\adobe\\photoshop " + tag + "\\Ωμέγα", "PluginPath", omega));
        ASSERT_TRUE(registry.setString(machine, "software\\corel\\paint " + tag, "Directory2", privet + "\\"));
        ASSERT_TRUE(registry.setString(user, "software\\jasc\\paint " + tag + "\\Привет", "Directory1", privet));
        ASSERT_TRUE(registry.setString(machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\fireworks.exe",
                                       "", base.sub("画像\\Fireworks.exe")));
    }
    void TearDown() override { registry.removeAll(); }

    std::string folder(const std::string &relative)
    {
        std::string path = base.sub(relative);
        EXPECT_TRUE(makeFolders(path)) << path;
        return path;
    }
    std::string listed(const std::string &relative) { return canonicalAscii(base.path()) + relative; }
    // What the product lists for the folders of every script, in order.
    std::vector<std::string> everyScriptListed()
    {
        return {listed("Müller\\Plug-Ins\\Tarnwick\\"), listed("Ωμέγα\\Plug-Ins\\Tarnwick\\"),
                listed("Привет\\Plug-Ins\\Tarnwick\\"), listed("画像\\Plug-Ins\\Tarnwick\\"), browseEntry};
    }

    ScratchRegistry registry;
    TempFolder base{"sf"};
    std::string muller, omega, privet, gazo;
};

TEST_F(ScriptFolderInstall, ProductListsEveryScriptAndInstallsIntoTheChosenFolder)
{
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    std::vector<std::string> expected = everyScriptListed();
    ASSERT_EQ(expected, installer.chooserEntries());

    SendMessageA(installer.chooser(), CB_SETCURSEL, 2, 0);
    ASSERT_TRUE(installer.installAndWaitFinished());

    std::string target = privet + "\\Tarnwick\\";
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    const char *const files[][2] = {
        {"GLIMMEROCK__DEMO.8BF", "GlimmerockDemo.8bf"},
        {"TEXTURES03.8TX", "Textures03.8tx"},
        {"TEXTURES04.8TX", "Textures04.8tx"},
    };
    for (auto &file : files) {
        std::string expectedBytes = resourceBytes(image, file[0], MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE));
        std::string written;
        EXPECT_TRUE(readWholeFile(target + file[1], written)) << target + file[1];
        EXPECT_FALSE(expectedBytes.empty());
        EXPECT_TRUE(written == expectedBytes) << file[1] << ": " << written.size() << " bytes";
    }
    FreeLibrary(image);
    // Nothing went anywhere else: the other folders stay empty.
    for (const std::string &other : {muller, omega, gazo})
        EXPECT_FALSE(folderExists(other + "\\Tarnwick")) << other;
    EXPECT_EQ(0u, installer.closeAndWait(IDOK));
}

// A CJK folder of 200 characters, over 500 bytes in UTF-8: listed from the
// registry, taken from the folder browser and installed into, as Windows
// counts paths in characters.
TEST_F(ScriptFolderInstall, TwoHundredCharacterCjkFolderIsListedBrowsedAndInstalledInto)
{
    std::string relative = cjkPathBelow(base.path(), 200);
    std::string longFolder = folder(relative);
    ASSERT_EQ(200, MultiByteToWideChar(CP_UTF8, 0, longFolder.c_str(), -1, nullptr, 0) - 1);
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, "software\\tarnwick\\" + uniqueKeyName("lc"), "PlugInFolder",
                                   longFolder));
    // The folder browser answered with OK gives the desktop: here the long
    // folder.
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                                   "Desktop", longFolder, REG_EXPAND_SZ));

    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    std::vector<std::string> entries = installer.chooserEntries();
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), listed(relative + "\\Tarnwick\\")));
    std::string browsed = installer.browseToDesktop();
    EXPECT_EQ(listed(relative + "\\"), canonicalAscii(base.path()) + browsed.substr(base.path().size()));
    ASSERT_TRUE(installer.installAndWaitFinished());
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        EXPECT_TRUE(fileExists(longFolder + "\\" + file)) << file;
    EXPECT_EQ(0u, installer.closeAndWait(IDOK));
}

// A registry text with a lone surrogate (legal in the registry's UTF-16)
// reaches the installer with U+FFFD in its place: it names no folder, and the
// folder above it, which exists, is not offered in its stead.
TEST_F(ScriptFolderInstall, LoneSurrogateInARegistryTextListsNothing)
{
    std::string key = "software\\tarnwick\\" + uniqueKeyName("sf") + "\\lone";
    ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, key));
    WCHAR parent[MAX_PATH];
    ASSERT_GT(MultiByteToWideChar(CP_UTF8, 0, base.path().c_str(), -1, parent, MAX_PATH), 0);
    std::wstring value = std::wstring(parent) + L"\\Gr" + (wchar_t)0xD800 + L"n";
    HKEY opened;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &opened));
    LONG status = RegSetValueExW(opened, L"PluginPath", 0, REG_SZ, (const BYTE *)value.c_str(),
                                 (DWORD)((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
    ASSERT_EQ(ERROR_SUCCESS, status);

    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    std::vector<std::string> expected = everyScriptListed();
    EXPECT_EQ(expected, installer.chooserEntries());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A subkey name of 255 characters is legal, and 763 bytes in UTF-8: the walk
// passes over it and goes on to its siblings.
TEST_F(ScriptFolderInstall, LongSubkeyNameHidesNoSibling)
{
    std::string later = folder("Later\\Plug-ins");
    std::string vendor = "software\\adobe\\photoshop " + uniqueKeyName("sf");
    std::string longName = "A";
    for (int i = 0; i < 254; i++)
        longName += "画";
    // Made below its parent: a path over 260 characters is not opened whole.
    ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, vendor));
    HKEY parent, child;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, vendor.c_str(), 0, KEY_CREATE_SUB_KEY, &parent));
    LONG made = RegCreateKeyExA(parent, longName.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr);
    RegCloseKey(parent);
    ASSERT_EQ(ERROR_SUCCESS, made);
    RegCloseKey(child);
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, vendor + "\\B", "PluginPath", later));

    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    std::vector<std::string> entries = installer.chooserEntries();
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), listed("Later\\Plug-Ins\\Tarnwick\\")))
        << entries.size() << " entries";
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(ScriptFolderInstall, WithoutTheUtf8CodePageOnlyCarriedNamesAreListed)
{
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(SYSTEM_CODE_PAGE_SETUP_EXE_PATH)));
    std::vector<std::string> expected = {listed("Müller\\Plug-Ins\\Tarnwick\\"), browseEntry};
    EXPECT_EQ(expected, installer.chooserEntries());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Names in letters the code page lacks come through the ANSI calls as
// look-alikes: Łódź as "Lódz", which exists nowhere (cut back, it would be
// its parent), and Łodz as "Lodz", another folder that exists. Neither is
// listed.
TEST_F(ScriptFolderInstall, WithoutTheUtf8CodePageLookAlikesAreNotListed)
{
    folder("Lodz\\Plug-ins");
    std::string lodzAccented = folder("Łódź"), lodzStroke = folder("Łodz\\Plug-ins");
    std::string tag = uniqueKeyName("la");
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, "software\\tarnwick\\" + tag + "\\Lodz", "PlugInFolder",
                                   lodzAccented));
    ASSERT_TRUE(registry.setString(HKEY_LOCAL_MACHINE, "software\\adobe\\photoshop " + tag + "\\Lodz", "PluginPath",
                                   lodzStroke));
    InstallerDriver oldWindows;
    ASSERT_TRUE(oldWindows.start(windowsPathOf(SYSTEM_CODE_PAGE_SETUP_EXE_PATH)));
    std::vector<std::string> expected = {listed("Müller\\Plug-Ins\\Tarnwick\\"), browseEntry};
    EXPECT_EQ(expected, oldWindows.chooserEntries());
    EXPECT_EQ(0u, oldWindows.closeAndWait());

    // The product carries both names, and lists both as they are.
    InstallerDriver product;
    ASSERT_TRUE(product.start(setupExePath()));
    std::vector<std::string> entries = product.chooserEntries();
    for (const char *name : {"Łódź\\Tarnwick\\", "Łodz\\Plug-Ins\\Tarnwick\\"})
        EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), listed(name))) << name;
    EXPECT_EQ(entries.end(), std::find(entries.begin(), entries.end(), listed("Lodz\\Plug-Ins\\Tarnwick\\")));
    EXPECT_EQ(0u, product.closeAndWait());
}

// The folder browser gives the desktop when answered with OK: the desktop is
// made the Cyrillic folder for this test.
TEST_F(ScriptFolderInstall, WithoutTheUtf8CodePageABrowsedScriptFolderIsReported)
{
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER,
                                   "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                                   "Desktop", privet, REG_EXPAND_SZ));
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(SYSTEM_CODE_PAGE_SETUP_EXE_PATH)));
    std::vector<std::string> before = installer.chooserEntries();
    ASSERT_EQ(2u, before.size());
    HWND dialog = installer.window();

    installer.chooseBrowseEntry();
    HWND browser = waitForOwnedWindow(dialog, "#32770", 20000);
    ASSERT_NE(nullptr, browser);
    ASSERT_TRUE(answerFolderBrowser(browser, IDOK));  // the desktop
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(browser); }, 10000));

    HWND box = waitForOwnedWindow(dialog, "#32770", 20000);
    ASSERT_NE(nullptr, box);
    WCHAR wide[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, wide, 1024);
    char text[2048] = "";
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    EXPECT_NE(nullptr, strstr(text, "cannot pass to the installer")) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));
    // One box only: a second would stand before the installer handles what
    // was posted after the first closed.
    ASSERT_TRUE(postedMessagesHandled(installer.chooser()));
    EXPECT_EQ(nullptr, ownedWindow(dialog, "#32770"));

    // The browse entry stays selected and nothing was added: the install
    // command has no folder to install into and opens the browser again.
    EXPECT_EQ(before, installer.chooserEntries());
    EXPECT_EQ(1, installer.selectedEntry());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    browser = waitForOwnedWindow(dialog, "#32770", 20000);
    ASSERT_NE(nullptr, browser);
    PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(browser); }, 10000));
    ASSERT_TRUE(postedMessagesHandled(installer.chooser()));
    EXPECT_FALSE(installer.chooserOutOfView());
    EXPECT_FALSE(folderExists(privet + "\\Tarnwick"));
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
