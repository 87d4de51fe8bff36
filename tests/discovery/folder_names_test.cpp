// Discovery in a program whose ANSI texts are UTF-8, as the installer's are
// (its manifest asks for the UTF-8 code page): plug-in folders named in
// Latin, Greek, Cyrillic and CJK letters, registered under vendor keys (some
// with such key names themselves), App Paths and the Painter settings file.
// The texts in this file are UTF-8.
#include "discovery_test_paths.h"
#include "base/image_width.h"
#include "discovery/candidate_list.h"
#include "discovery/folder_discovery.h"
#include "discovery/painter_settings.h"
#include "discovery/path_text.h"
#include "discovery/registry_reader.h"
#include "discovery/vendor_scan.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>

namespace {

TEST(FolderNames, ProgramRunsUnderTheUtf8CodePage)
{
    EXPECT_EQ((UINT)CP_UTF8, GetACP());
    EXPECT_EQ(TextCoding::utf8, ansiTextCoding());
}

// A key path is limited to 399 characters (UTF-16 units), not bytes: one of
// 399 CJK characters (1,197 bytes) fits its field, one of 400 does not,
// though its bytes would. A character outside the BMP counts two.
// A maker's name in another script is its folder in any case, as Windows
// compares names: every letter, not ASCII's alone.
TEST(FolderNames, MakersFolderInAnyCaseOfAnyScript)
{
    struct {
        const char *maker, *text, *cut;
        bool host;  // a host's folder: only its last name is the maker's
    } cases[] = {
        {"Ørsted", "c:\\m1\\ørsted", "c:\\m1\\", false},
        {"Ørsted", "c:\\m1\\ØRSTED\\old", "c:\\m1\\", false},
        {"Łódź Filters", "c:\\ps\\plug-ins\\łÓDŹ filters", "c:\\ps\\plug-ins\\", false},
        {"Ørsted", "c:\\m1\\ørstedt", "c:\\m1\\ørstedt", false},
        {"Ørsted", "c:\\ørsted\\plug-ins", "c:\\ørsted\\plug-ins", true},
        {"Ørsted", "c:\\hosts\\plug-ins\\ørsted\\", "c:\\hosts\\plug-ins\\", true},
        {"Фото", "c:\\hosts\\фото", "c:\\hosts\\", true},
    };
    for (auto &c : cases) {
        char text[200];
        ASSERT_TRUE(textCopy(text, c.text));
        if (c.host)
            cutTrailingMakerFolder(text, c.maker);
        else
            cutMakerFolder(text, c.maker, "");
        EXPECT_STREQ(c.cut, text) << c.maker << " " << c.text;
    }
}

TEST(FolderNames, KeyPathIsLimitedByCharacters)
{
    auto repeated = [](const std::string &character, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; i++)
            text += character;
        return text;
    };
    const std::string ga = "画", emoji = "\xF0\x9F\x98\x80";
    struct Case { std::string start; std::string name; bool fits; } cases[] = {
        {repeated(ga, 390), repeated(ga, 8), true},
        {repeated(ga, 390), repeated(ga, 9), false},
        {"software\\adobe", repeated(ga, 255), true},
        {repeated(ga, 143), repeated(ga, 255), true},
        {repeated(ga, 144), repeated(ga, 255), false},
        {repeated(emoji, 195), "abcdefgh", true},
        {repeated(emoji, 195), "abcdefghi", false},
    };
    for (const Case &c : cases) {
        char keyPath[pathFieldSize];
        ASSERT_TRUE(textCopy(keyPath, c.start.c_str()));
        KeyPathStack stack;
        int subkeyIndex = 4;
        EXPECT_EQ(c.fits, stack.push(keyPath, sizeof keyPath, c.name.c_str(), subkeyIndex))
            << wideLength(c.start.c_str()) << " + " << wideLength(c.name.c_str());
        EXPECT_EQ(c.fits ? c.start + "\\" + c.name : c.start, std::string(keyPath));
        EXPECT_EQ(c.fits ? 0 : 4, subkeyIndex);
    }
}

class ScriptFolders : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetCurrentDirectoryA("C:\\");
        registry.removeAll();
    }
    std::string folder(const std::string &relative)
    {
        std::string path = base.sub(relative);
        EXPECT_TRUE(makeFolders(path)) << path;
        EXPECT_TRUE(folderExists(path)) << path;
        return path;
    }
    // The chooser's form: the base as admission writes it (ASCII, lower case
    // with capitals after non-letters), then the names as on disk.
    std::string listed(const std::string &relative) { return canonicalFolder(base.path()) + relative; }

    ScratchRegistry registry;
    TempFolder base{"fn"};
};

TEST_F(ScriptFolders, AdmissionKeepsNamesAsOnDiskWithCapitals)
{
    folder("Müller\\Plug-ins");
    folder("Ωμέγα\\Plug-ins");
    folder("Привет\\Plug-ins");
    folder("画像\\Plug-ins");
    folder("שלום");
    CandidateList list;
    std::string proposals[] = {
        base.sub("Müller\\plug-ins"),
        base.sub("Ωμέγα\\Plug-ins\\"),
        base.sub("Привет\\PLUG-INS\\Tarnwick\\"),
        base.sub("画像\\Plug-ins\\Setup.exe"),  // a file: its folder
        base.sub("Привет\\Plug-ins"),           // the same folder again
        base.sub("שלום\\"),
    };
    for (const std::string &proposal : proposals) {
        char text[400];
        ASSERT_TRUE(textCopy(text, proposal.c_str()));
        list.add(text);
    }
    std::vector<std::string> expected = {
        listed("Müller\\Plug-Ins\\"), listed("Ωμέγα\\Plug-Ins\\"), listed("Привет\\Plug-Ins\\"),
        listed("画像\\Plug-Ins\\"),   listed("שלום\\"),
    };
    EXPECT_EQ(expected, listedFolders(list));
}

// An installer of plug-ins shows each folder as stored, in any script:
// the canonical text keeps the case of letters outside ASCII, so a name
// proposed in other capitals there is still spelled as on disk.
TEST_F(ScriptFolders, AnInstallerOfPlugInsShowsNamesAsStoredInAnyScript)
{
    folder("Müller\\Plug-ins");
    folder("ΩΜΈΓΑ filters\\paint.NET");
    folder("Привет\\Filtros8bf");
    CandidateList list;
    list.pluginWidths = widthSet32 | widthSet64;
    struct Case { std::string proposed; std::string shown; } cases[] = {
        {base.sub("MÜLLER\\PLUG-INS"), "Müller\\Plug-ins\\"},
        {base.sub("ΩΜΈΓΑ FILTERS\\PAINT.NET\\Tarnwick\\"), "ΩΜΈΓΑ filters\\paint.NET\\"},
        {base.sub("привет\\filtros8bf\\"), "Привет\\Filtros8bf\\"},
    };
    for (const Case &c : cases) {
        char text[pathFieldSize];
        ASSERT_TRUE(textCopy(text, c.proposed.c_str()));
        list.add(text, sizeof text);
    }
    ASSERT_EQ(3, list.count());
    for (int i = 0; i < 3; i++) {
        std::string shown = list.entries[i].shownPath();
        ASSERT_GT(shown.size(), base.path().size());
        EXPECT_EQ(cases[i].shown, shown.substr(base.path().size()));
    }
}

// A missing last component is trimmed a whole character at a time: 画像
// trims to the folder 画.
TEST_F(ScriptFolders, TrimmingRemovesWholeCharacters)
{
    folder("画");
    CandidateList list;
    char text[400];
    ASSERT_TRUE(textCopy(text, base.sub("画像").c_str()));
    list.add(text);
    EXPECT_EQ(std::vector<std::string>{listed("画\\")}, listedFolders(list));
}

// Limits count characters, as Windows does, not the bytes of their UTF-8
// form: a CJK folder of 200 characters (over 500 bytes, more than a
// single-byte code page's whole 400-byte field) is admitted whole, no
// character cut, and its chooser entry fits.
TEST_F(ScriptFolders, CjkFolderOfTwoHundredCharacters)
{
    std::string relative = cjkPathBelow(base.path(), 200);
    std::string path = folder(relative);
    ASSERT_EQ(200u, wideLength(path.c_str()));
    ASSERT_GT(path.size(), 500u);

    CandidateList list;
    char text[pathFieldSize];
    ASSERT_TRUE(textCopy(text, path.c_str()));
    list.add(text);
    ASSERT_EQ(1, list.count());
    EXPECT_EQ(listed(relative + "\\"), std::string(list.entries[0].folderPath));
    EXPECT_TRUE(candidateFitsChooser(list.entries[0].folderPath, 1));
}

// Registry data is read up to 256 characters, as under a single-byte code
// page up to 256 bytes: 255 CJK characters and the NUL (766 bytes) read, and
// 256 without a NUL; 257 do not fit.
TEST_F(ScriptFolders, RegistryDataCountsCharacters)
{
    std::string key = "software\\" + uniqueKeyName("fnData");
    const struct {
        int characters;
        bool ended;  // stored with its NUL
        LONG status;
    } cases[] = {{255, true, ERROR_SUCCESS}, {256, false, ERROR_SUCCESS}, {257, true, ERROR_MORE_DATA}};
    for (auto &c : cases) {
        std::wstring wide(c.characters, L'\u753B');
        ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, key));
        HKEY open;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &open));
        LONG set = RegSetValueExW(open, L"", 0, REG_SZ, (const BYTE *)wide.c_str(),
                                  (DWORD)((wide.size() + (c.ended ? 1 : 0)) * sizeof(wchar_t)));
        RegCloseKey(open);
        ASSERT_EQ(ERROR_SUCCESS, set);
        char text[pathFieldSize];
        EXPECT_EQ(c.status, readRegistryString(HKEY_CURRENT_USER, key.c_str(), "", text, pathCapacity()))
            << c.characters;
        std::string expected;
        for (int i = 0; c.status == ERROR_SUCCESS && i < c.characters; i++)
            expected += "画";
        EXPECT_EQ(expected, std::string(text)) << c.characters;
    }
}

// A vendor key of the test's own, written through the ANSI calls (UTF-8
// here) and walked as discovery walks it. Keys are made one level at a
// time: a whole path of long names is longer than RegOpenKeyExA takes here.
class ScriptVendorKeys : public ScriptFolders {
protected:
    std::string root = "software\\" + uniqueKeyName("fnScan");
    std::string vendor = root + "\\adobe";

    void setBelow(const std::string &parent, const std::string &subkey, const std::string &name,
                  const std::string &text)
    {
        ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, parent));
        HKEY key, child;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_ALL_ACCESS, &key));
        LONG created = RegCreateKeyExA(key, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
        RegCloseKey(key);
        ASSERT_EQ(ERROR_SUCCESS, created) << wideLength(subkey.c_str());
        LONG set = RegSetValueExA(child, name.c_str(), 0, REG_SZ, (const BYTE *)text.c_str(), (DWORD)text.size() + 1);
        RegCloseKey(child);
        ASSERT_EQ(ERROR_SUCCESS, set) << wideLength(name.c_str());
    }
    std::vector<std::string> scan()
    {
        CandidateList list;
        scanVendorKey(root.c_str(), "adobe", "photoshop", list);
        EXPECT_EQ(0, valueReader.valueIndex);
        return listedFolders(list);
    }
    static std::string repeated(const std::string &character, size_t count)
    {
        std::string text;
        for (size_t i = 0; i < count; i++)
            text += character;
        return text;
    }
};

// Subkeys of 200 and 255 CJK characters (600 and 765 bytes) under a vendor
// key are entered and their folders found. A key name of 256 ASCII
// characters (Wine makes one) fits the room for 255 of three bytes, but is
// over the limit: passed over, and the walk goes on to its siblings.
TEST_F(ScriptVendorKeys, SubkeysOfLongCjkNamesAreEntered)
{
    folder("Key200");
    folder("画像255");
    folder("Key256");
    folder("After");
    const std::string parent = vendor + "\\photoshop";
    setBelow(parent, std::string(256, 'k'), "Plugins", base.sub("Key256"));
    setBelow(parent, "zz", "Plugins", base.sub("After"));
    setBelow(parent, repeated("画", 200), "Plugins", base.sub("Key200"));
    setBelow(parent, repeated("画", 255), "Plugins", base.sub("画像255"));
    EXPECT_EQ((std::vector<std::string>{listed("After\\"), listed("Key200\\"), listed("画像255\\")}), scan());
}

// Value names are limited to 255 characters too: names of 300 and 805
// ASCII characters before a PluginPath are passed over and the PluginPath
// read; a name of 255 characters (757 bytes here) is read, one of 256 (760
// bytes, which the room holds) is not.
TEST_F(ScriptVendorKeys, LongValueNamesBeforeAPluginPath)
{
    folder("Name300");
    folder("Name805");
    folder("PluginPath");
    folder("Name255");
    folder("Name256");
    const std::string key = vendor + "\\photoshop";
    setBelow(key, "7.0", "a plug-in folder" + std::string(284, 'a'), base.sub("Name300"));
    setBelow(key, "7.0", "b plug-in folder" + std::string(789, 'b'), base.sub("Name805"));
    setBelow(key, "7.0", "PluginPath", base.sub("PluginPath"));
    setBelow(key, "7.0", "plug" + repeated("画", 251), base.sub("Name255"));
    setBelow(key, "7.0", "plug" + repeated("画", 252), base.sub("Name256"));
    EXPECT_EQ((std::vector<std::string>{listed("Pluginpath\\"), listed("Name255\\")}), scan());
}

// The spellings Windows reads as one folder (trailing dots and spaces of a
// component dropped) are listed once, in any script; a component of only
// dots names no folder.
TEST_F(ScriptVendorKeys, FolderSpelledFourWaysIsListedOnce)
{
    std::string muller = folder("Müller"), gazo = folder("画像");
    const std::string spellings[] = {muller, muller + ".", muller + ". .", muller + " ",
                                     gazo + " ", gazo + ". .", gazo, gazo + ".",
                                     base.sub("画像\\...\\")};
    for (size_t i = 0; i < sizeof spellings / sizeof spellings[0]; i++)
        setBelow(vendor, "photoshop", "Plugins " + std::to_string(i), spellings[i]);
    EXPECT_EQ((std::vector<std::string>{listed("Müller\\"), listed("画像\\")}), scan());
}

// The finders at work on registrations of each kind, HKCU and HKLM alike.
TEST_F(ScriptFolders, DiscoveryListsEachFolderOnce)
{
    const HKEY user = HKEY_CURRENT_USER, machine = HKEY_LOCAL_MACHINE;
    std::string keyTag = uniqueKeyName("fn");
    std::string muller = folder("Müller\\Plug-ins");
    std::string omega = folder("Ωμέγα\\Plug-ins");
    std::string privet = folder("Привет\\Plug-ins");
    std::string gazo = folder("画像\\Plug-ins");
    folder("Café\\Plug-ins");
    folder("画像\\Painter");
    // Painter writes the system's code page: 1252 here.
    std::string cafe = base.sub("Caf\xE9\\Plug-ins");
    std::string record = std::string(5, '\x11') + "\x80" + (char)cafe.size() + cafe + '\0';
    ASSERT_TRUE(writeWholeFile(base.sub("画像\\Painter\\painter.set"), record));

    ASSERT_TRUE(registry.setString(user, "software\\tarnwick\\" + keyTag + "\\Müller", "PlugInFolder", muller));
    ASSERT_TRUE(registry.setString(machine, "software\\adobe\\photoshop " + keyTag + "\\Ωμέγα", "PluginPath", omega));
    ASSERT_TRUE(registry.setString(machine, "software\\corel\\paint " + keyTag, "Directory2", privet + "\\"));
    ASSERT_TRUE(registry.setString(user, "software\\jasc\\paint " + keyTag + "\\Привет", "Directory1", "  " + privet));
    ASSERT_TRUE(registry.setString(machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\fireworks.exe",
                                   "", base.sub("画像\\Fireworks.exe")));
    ASSERT_TRUE(registry.setString(machine, "Software\\Classes\\PainterFile\\shell\\open\\command", "",
                                   "\"" + base.sub("画像\\Painter\\Painter.exe") + "\" \"%1\""));

    CandidateList list;
    char scratch[400];
    discoverPluginFolders(list, scratch, sizeof scratch);
    std::vector<std::string> expected = {
        listed("Müller\\Plug-Ins\\"), listed("Ωμέγα\\Plug-Ins\\"), listed("Привет\\Plug-Ins\\"),
        listed("画像\\Plug-Ins\\"),   listed("Café\\Plug-Ins\\"),
    };
    EXPECT_EQ(expected, listedFolders(list));
}

// A record's longest text in the system's code page grows in UTF-8: 249
// characters of which most are two bytes there still name their folder.
TEST_F(ScriptFolders, PainterRecordOfTheLongestTextInTheCodePage)
{
    // Folders of 60 é (code page 1252) each: the host's file system takes
    // 255 bytes a name.
    std::string name;
    while (base.path().size() + name.size() < 249)
        name += name.size() % 61 == 60 ? '\\' : '\xE9';
    name.back() = '\xE9';
    std::string cafe = base.sub(name);
    ASSERT_EQ(249u, cafe.size());
    std::string spelt;  // the same folder in this program's UTF-8
    for (char c : name)
        spelt += c == '\xE9' ? "\xC3\xA9" : std::string(1, c);
    folder(spelt);
    std::string record = std::string("\x80", 1) + (char)cafe.size() + cafe + '\0';
    ASSERT_TRUE(writeWholeFile(base.sub("painter.set"), record));
    CandidateList list;
    readPainterSettings(base.sub("painter.set").c_str(), list);
    EXPECT_EQ(std::vector<std::string>{listed(spelt + "\\")}, listedFolders(list));
}

} // namespace
