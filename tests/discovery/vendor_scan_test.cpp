#include "discovery/candidate_list.h"
#include "discovery/registry_reader.h"
#include "discovery/vendor_scan.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include "discovery_test_paths.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>

TEST(KeyPathStack, PushAndPopRestorePathAndIndex)
{
    char keyPath[400] = "software\\adobe";
    KeyPathStack stack;
    int subkeyIndex = 3;
    ASSERT_TRUE(stack.push(keyPath, sizeof keyPath, "photoshop", subkeyIndex));
    EXPECT_STREQ("software\\adobe\\photoshop", keyPath);
    EXPECT_EQ(0, subkeyIndex);
    EXPECT_EQ(0, stack.deepestLevel);
    subkeyIndex = 5;
    ASSERT_TRUE(stack.push(keyPath, sizeof keyPath, "7.0", subkeyIndex));
    EXPECT_STREQ("software\\adobe\\photoshop\\7.0", keyPath);
    EXPECT_EQ(5, stack.pop(keyPath, sizeof keyPath));
    EXPECT_STREQ("software\\adobe\\photoshop", keyPath);
    EXPECT_EQ(3, stack.pop(keyPath, sizeof keyPath));
    EXPECT_STREQ("software\\adobe", keyPath);
    EXPECT_EQ(-1, stack.pop(keyPath, sizeof keyPath));
    EXPECT_EQ(-1, stack.deepestLevel);
    EXPECT_STREQ("software\\adobe", keyPath);
}

TEST(KeyPathStack, NineteenLevelsAndNoMore)
{
    char keyPath[400] = "v";
    KeyPathStack stack;
    int subkeyIndex = 0;
    for (int level = 0; level < 19; level++) {
        subkeyIndex = level + 10;
        ASSERT_TRUE(stack.push(keyPath, sizeof keyPath, "k", subkeyIndex)) << level;
    }
    EXPECT_EQ(18, stack.deepestLevel);
    std::string before = keyPath;
    subkeyIndex = 7;
    EXPECT_FALSE(stack.push(keyPath, sizeof keyPath, "k", subkeyIndex));
    EXPECT_EQ(before, keyPath);
    EXPECT_EQ(7, subkeyIndex);
    EXPECT_EQ(18, stack.deepestLevel);
    for (int level = 18; level >= 0; level--)
        EXPECT_EQ(level + 10, stack.pop(keyPath, sizeof keyPath));
    EXPECT_STREQ("v", keyPath);
}

TEST(KeyPathStack, SubkeyWhosePathWouldNotFitIsRefused)
{
    struct Case { size_t nameLength; bool fits; } cases[] = {{8, true}, {9, false}, {255, false}};
    for (const Case &c : cases) {
        char keyPath[400];
        std::string start(390, 'p');
        memcpy(keyPath, start.c_str(), start.size() + 1);
        KeyPathStack stack;
        int subkeyIndex = 4;
        std::string name(c.nameLength, 'n');
        EXPECT_EQ(c.fits, stack.push(keyPath, sizeof keyPath, name.c_str(), subkeyIndex)) << c.nameLength;
        EXPECT_EQ(c.fits ? start + "\\" + name : start, std::string(keyPath));
        EXPECT_EQ(c.fits ? 0 : 4, subkeyIndex);
    }
}

// The limit counts characters (UTF-16 units), not the field's bytes: a
// field of pathFieldSize bytes takes a key path of 399 characters and no
// more. This program's code page (1252) has one byte a character.
TEST(KeyPathStack, KeyPathIsLimitedByCharacters)
{
    ASSERT_NE((UINT)CP_UTF8, GetACP());
    struct Case { std::string start; size_t nameLength; bool fits; } cases[] = {
        {std::string(390, 'p'), 8, true},
        {std::string(390, 'p'), 9, false},
        {std::string(390, '\xE9'), 8, true},
        {std::string(390, '\xE9'), 9, false},
        {std::string(3, 'p'), 255, true},
        {std::string(143, 'p'), 255, true},
        {std::string(144, 'p'), 255, false},
    };
    for (const Case &c : cases) {
        char keyPath[pathFieldSize];
        ASSERT_TRUE(textCopy(keyPath, c.start.c_str()));
        KeyPathStack stack;
        int subkeyIndex = 4;
        std::string name(c.nameLength, '\xE9');
        EXPECT_EQ(c.fits, stack.push(keyPath, sizeof keyPath, name.c_str(), subkeyIndex))
            << c.start.size() << " + " << c.nameLength;
        EXPECT_EQ(c.fits ? c.start + "\\" + name : c.start, std::string(keyPath));
        EXPECT_EQ(c.fits ? 0 : 4, subkeyIndex);
    }
}

// A root of the test's own (software\<unique>) in each hive, holding vendor
// keys, and folders under a temporary folder for the values to name.
class VendorWalk : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetCurrentDirectoryA("C:\\");
        registry.removeAll();
    }

    static std::string hivePrefix(HKEY hive) { return hive == HKEY_USERS ? ".default\\" : ""; }
    std::string vendorKey(HKEY hive, const std::string &vendor, const std::string &below = "") const
    {
        return hivePrefix(hive) + root + "\\" + vendor + (below.empty() ? "" : "\\" + below);
    }
    // A new folder under the temporary one.
    std::string folder(const std::string &name)
    {
        std::string path = base.sub(name);
        EXPECT_TRUE(makeFolders(path));
        return path;
    }
    void set(HKEY hive, const std::string &vendorBelow, const std::string &name, const std::string &text,
             DWORD type = REG_SZ)
    {
        ASSERT_TRUE(registry.setString(hive, vendorKey(hive, "adobe", vendorBelow), name, text, type));
    }
    std::vector<std::string> scan(const char *vendor = "adobe", const char *pattern = "photoshop")
    {
        CandidateList list;
        scanVendorKey(root.c_str(), vendor, pattern, list);
        EXPECT_EQ(0, valueReader.valueIndex);
        std::vector<std::string> found;
        for (const std::string &path : listedFolders(list))
            found.push_back(lowerCopy(path));
        return found;
    }
    static std::vector<std::string> expect(std::initializer_list<std::string> paths)
    {
        std::vector<std::string> lowered;
        for (const std::string &path : paths)
            lowered.push_back(lowerCopy(canonicalFolder(path)));
        return lowered;
    }

    ScratchRegistry registry;
    std::string root = "software\\" + uniqueKeyName("TwScan");
    TempFolder base{"vs"};
};

TEST_F(VendorWalk, WhichValuesArePluginFolders)
{
    std::string f = folder("Target");
    struct Case {
        const char *vendor;
        const char *pattern;
        const char *below;
        const char *name;
        DWORD type;
        std::string text;
        bool accepted;
    } cases[] = {
        {"adobe", "photoshop", "photoshop\\7.0\\plug-ins", "Path", REG_SZ, "  " + f, true},
        {"adobe", "photoshop", "photoshop\\7.0\\plug-ins", "Path", REG_EXPAND_SZ, "  " + f, false},
        {"adobe", "photoshop", "photoshop\\7.0\\plug-ins", "Path", REG_MULTI_SZ, f, false},
        {"adobe", "photoshop", "photoshop\\7.0\\plug-ins", "Path", REG_SZ, "\"" + f + "\"", true},
        {"adobe", "photoshop", "photoshop\\7.0\\plug-ins", "Path", REG_SZ, "\\\\server\\share", false},
        {"adobe", "photoshop", "photoshop\\7.0\\plug-ins", "Path", REG_SZ, "relative\\folder", false},
        {"adobe", "photoshop", "photoshop\\7.0", "Path", REG_SZ, f, false},
        {"adobe", "photoshop", "photoshop\\7.0", "PluginPath", REG_SZ, f, true},
        {"adobe", "photoshop", "PhotoShop\\7.0", "PLUG-INS", REG_SZ, f, true},
        {"adobe", "photoshop", "imageready\\plug-ins", "Path", REG_SZ, f, false},
        {"corel", "paint", "paint\\7", "Directory2", REG_SZ, f, true},
        {"corel", "paint", "paint\\7", "DIRECTORY1", REG_SZ, f, true},
        {"corel", "paint", "paint\\7", "my directory3", REG_SZ, f, true},
        {"corel", "paint", "paint\\7", "Directory4", REG_SZ, f, false},
        {"corel", "paint", "paint\\7", "Path", REG_SZ, f, false},
        {"corel", "paint", "paint\\plugins", "Path", REG_SZ, f, true},
        {"corel", "paint", "paint\\plugins", "Directory2", REG_SZ, f, true},
        // The vendor part of the key path counts too.
        {"paintworks", "paint", "7", "Directory1", REG_SZ, f, true},
        {"tarnwick", "", "glimmerock", "Plug-In Folder", REG_SZ, f, true},
        {"tarnwick", "", "glimmerock", "Path", REG_SZ, f, false},
        {"tarnwick", "", "glimmerock\\plugins", "Path", REG_SZ, f, true},
    };
    for (const Case &c : cases) {
        registry.removeAll();
        ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, vendorKey(HKEY_CURRENT_USER, c.vendor, c.below), c.name,
                                       c.text, c.type));
        std::vector<std::string> found = scan(c.vendor, c.pattern);
        EXPECT_EQ(c.accepted ? expect({f}) : expect({}), found)
            << c.vendor << "\\" << c.below << " " << c.name << " = " << c.text;
    }
}

// An installer of plug-ins names a folder found under a product's version
// key with the product and version, in every hive; one of no plug-in image
// names none, as it never did.
TEST_F(VendorWalk, InstallerOfPluginsNamesTheProductAndVersion)
{
    std::string f = folder("Labelled");
    struct Case {
        HKEY hive;
        const char *vendor;
        const char *pattern;
        const char *below;
        const char *name;
        const char *label;
    } cases[] = {
        {HKEY_LOCAL_MACHINE, "adobe", "photoshop", "Photoshop\\7.0\\Plug-ins", "Path", "Photoshop 7.0"},
        {HKEY_CURRENT_USER, "adobe", "photoshop", "Photoshop Elements\\2.0", "PluginPath", "Photoshop Elements 2.0"},
        {HKEY_LOCAL_MACHINE, "corel", "paint", "Paint Shop Pro\\9", "Directory2", "Paint Shop Pro 9"},
        {HKEY_USERS, "jasc", "paint", "Paint Shop Pro\\8\\File Locations", "Directory1", "Paint Shop Pro 8"},
        {HKEY_LOCAL_MACHINE, "adobe", "photoshop", "Photoshop\\200.0", "PluginPath", "Photoshop 2026"},
        {HKEY_LOCAL_MACHINE, "adobe", "photoshop", "Photoshop\\210.0", "PluginPath", "Photoshop 2027"},
        {HKEY_CURRENT_USER, "corel", "paint", "PaintShop Pro\\2023\\FileLocations\\PlugIns\\0", "Dir",
         "PaintShop Pro 2023"},
        {HKEY_CURRENT_USER, "corel", "paint", "PaintShop Pro\\25\\FileLocations\\PlugIns\\0", "Dir",
         "PaintShop Pro 2023"},
        {HKEY_LOCAL_MACHINE, "adobe", "photoshop", "Photoshop\\9999999.0", "PluginPath", "Photoshop"},
        {HKEY_LOCAL_MACHINE, "adobe", "photoshop", "Photoshop\\Plug-ins", "Path", ""},
        {HKEY_LOCAL_MACHINE, "adobe", "photoshop", "Photoshop\\7.0 beta\\Plug-ins", "Path", ""},
        {HKEY_CURRENT_USER, "adobe", "photoshop", "Photoshop", "Plug-ins", ""},
        {HKEY_CURRENT_USER, "tarnwick", "", "Glimmerock\\2.1\\Plugins", "Path", "Glimmerock 2.1"},
    };
    auto labelsFound = [&](const Case &c, unsigned pluginWidths) {
        CandidateList list;
        list.pluginWidths = pluginWidths;
        scanVendorKey(root.c_str(), c.vendor, c.pattern, list);
        std::vector<std::string> labels;
        for (int i = 0; i < list.count(); i++)
            labels.push_back(list.entries[i].hostLabel);
        return labels;
    };
    for (const Case &c : cases) {
        registry.removeAll();
        ASSERT_TRUE(registry.setString(c.hive, vendorKey(c.hive, c.vendor, c.below), c.name, f));
        EXPECT_EQ(std::vector<std::string>{c.label}, labelsFound(c, widthSet32 | widthSet64)) << c.below;
        EXPECT_EQ(std::vector<std::string>{""}, labelsFound(c, 0)) << c.below;
    }
}

TEST_F(VendorWalk, NumberedDirectoryValueIsNoStringWhenItIsADword)
{
    std::string f = folder("Target");
    ASSERT_TRUE(registry.setDword(HKEY_CURRENT_USER, vendorKey(HKEY_CURRENT_USER, "adobe", "photoshop\\plug-ins"),
                                  "Directory1", 0x3A43));
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins", "Directory2", f);
    EXPECT_EQ(expect({f}), scan());
}

TEST_F(VendorWalk, PreOrderThroughTheHives)
{
    std::string f[8];
    for (int i = 0; i < 8; i++)
        f[i] = folder("F" + std::to_string(i));
    // Written out of order: the registry lists names case-insensitively.
    set(HKEY_USERS, "photoshop\\z", "Directory2", f[7]);
    set(HKEY_LOCAL_MACHINE, "photoshop\\7\\plug-ins", "x", f[6]);
    set(HKEY_CURRENT_USER, "photoshop\\B", "PLUGINS", f[5]);
    set(HKEY_CURRENT_USER, "photoshop\\a\\deep", "directory3", f[4]);
    set(HKEY_CURRENT_USER, "photoshop\\a", "Directory1", f[3]);
    set(HKEY_CURRENT_USER, "photoshop", "Plugin B", f[2]);
    set(HKEY_CURRENT_USER, "photoshop", "plugin a", f[1]);
    set(HKEY_CURRENT_USER, "", "Plugins", f[0]);  // the vendor key: no pattern in its path
    EXPECT_EQ(expect({f[1], f[2], f[3], f[4], f[5], f[6], f[7]}), scan());
}

TEST_F(VendorWalk, PatternIsSearchedInTheWholeKeyPath)
{
    std::string f[3] = {folder("User"), folder("Machine"), folder("Default")};
    const HKEY hives[3] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
    for (int i = 0; i < 3; i++)
        set(hives[i], "plug-ins", "Path", f[i]);
    EXPECT_EQ(expect({f[2]}), scan("adobe", ".default\\software"));
    EXPECT_EQ(expect({f[0], f[1], f[2]}), scan("adobe", "adobe\\plug"));
}

// A value too long to read (its data or its name) is passed over: the
// key's later values are still read.
TEST_F(VendorWalk, ValueThatDoesNotFitIsPassedOver)
{
    std::string f[6];
    for (int i = 0; i < 6; i++)
        f[i] = folder("F" + std::to_string(i));
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins", "a", f[0]);
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins", "b", std::string(300, 'x'));
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins", "c", f[1]);
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins\\sub", "a", f[2]);
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins2", "a", f[3]);
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins2", std::string(256, 'n'), f[4]);
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins2", "z", f[5]);
    EXPECT_EQ(expect({f[0], f[1], f[2], f[3], f[5]}), scan());
}

// Value names of 300 and 805 characters before a PluginPath in one key
// (in name order, as the registry here gives them): their folders are not
// listed, and the PluginPath after them is.
TEST_F(VendorWalk, LongValueNamesBeforeAPluginPath)
{
    std::string f300 = folder("Name300"), f805 = folder("Name805"), fPlugin = folder("PluginPath");
    set(HKEY_CURRENT_USER, "photoshop\\7.0", "a plug-in folder" + std::string(284, 'a'), f300);
    set(HKEY_CURRENT_USER, "photoshop\\7.0", "b plug-in folder" + std::string(789, 'b'), f805);
    set(HKEY_CURRENT_USER, "photoshop\\7.0", "PluginPath", fPlugin);
    EXPECT_EQ(expect({fPlugin}), scan());
}

// The spellings Windows reads as one folder are listed once.
TEST_F(VendorWalk, FolderSpelledFourWaysIsListedOnce)
{
    std::string bar = folder("Bar");
    const char *names[] = {"Plugins 1", "Plugins 2", "Plugins 3", "Plugins 4"};
    const std::string spellings[] = {bar, bar + ".", bar + ". .", bar + " "};
    for (int i = 0; i < 4; i++)
        set(HKEY_CURRENT_USER, "photoshop\\plug-ins", names[i], spellings[i]);
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins", "Plugins 5", base.sub("Bar\\...\\"));
    EXPECT_EQ(expect({bar}), scan());
}

TEST_F(VendorWalk, DataFillingTheReadWithoutNul)
{
    std::string f = folder("Filled");
    std::string bytes = f + "\\" + std::string(256 - f.size() - 1, 'q');
    ASSERT_EQ(256u, bytes.size());
    ASSERT_TRUE(registry.setBytes(HKEY_CURRENT_USER, vendorKey(HKEY_CURRENT_USER, "adobe", "photoshop\\plug-ins"),
                                  "Path", REG_SZ, bytes));
    EXPECT_EQ(expect({f}), scan());
}

TEST_F(VendorWalk, UnreadableKeyIsPassedOver)
{
    std::string f[3] = {folder("Hidden"), folder("HiddenBelow"), folder("Sibling")};
    set(HKEY_CURRENT_USER, "photoshop\\a\\plug-ins", "Path", f[0]);
    set(HKEY_CURRENT_USER, "photoshop\\a\\plug-ins\\deeper", "Path", f[1]);
    set(HKEY_CURRENT_USER, "photoshop\\b\\plug-ins", "Path", f[2]);
    std::string hidden = vendorKey(HKEY_CURRENT_USER, "adobe", "photoshop\\a\\plug-ins");
    ASSERT_TRUE(registry.denyReading(HKEY_CURRENT_USER, hidden));
    HKEY key;
    ASSERT_EQ(ERROR_ACCESS_DENIED, RegOpenKeyExA(HKEY_CURRENT_USER, hidden.c_str(), 0, KEY_READ, &key));
    EXPECT_EQ(expect({f[2]}), scan());
}

TEST_F(VendorWalk, NineteenLevelsBelowTheVendorKey)
{
    std::string f19 = folder("Level19"), f20 = folder("Level20"), f19b = folder("Level19b"),
                fAfter = folder("After");
    std::string chain = "photoshop";  // level 1
    for (int level = 2; level <= 19; level++)
        chain += "\\d" + std::to_string(level);
    std::string level18 = chain.substr(0, chain.rfind('\\'));
    set(HKEY_CURRENT_USER, chain, "Plugins", f19);
    set(HKEY_CURRENT_USER, chain + "\\d20", "Plugins", f20);
    set(HKEY_CURRENT_USER, chain + "\\d20\\d21", "Plugins", f20);
    set(HKEY_CURRENT_USER, level18 + "\\e19", "Plugins", f19b);
    set(HKEY_CURRENT_USER, "photoshop-z", "Plugins", fAfter);
    EXPECT_EQ(expect({f19, f19b, fAfter}), scan());
}

TEST_F(VendorWalk, SubkeyWithTooLongAPathIsPassedOver)
{
    std::string fSkipped = folder("Skipped"), fSibling = folder("Sibling"), fAfter = folder("After");
    std::string longName(200, 'k');
    std::string parent = vendorKey(HKEY_CURRENT_USER, "adobe", "photoshop\\" + longName);
    // Written level by level: the whole path is longer than a key path may be.
    HKEY key;
    ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, parent));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_ALL_ACCESS, &key));
    HKEY child;
    LONG created = RegCreateKeyExA(key, std::string(200, 'm').c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &child, nullptr);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, created);
    RegSetValueExA(child, "Plugins", 0, REG_SZ, (const BYTE *)fSkipped.c_str(), (DWORD)fSkipped.size() + 1);
    RegCloseKey(child);
    set(HKEY_CURRENT_USER, "photoshop\\" + longName + "\\zz", "Plugins", fSibling);
    set(HKEY_CURRENT_USER, "photoshop\\z", "Plugins", fAfter);
    EXPECT_EQ(expect({fSibling, fAfter}), scan());
}

// Subkeys of 200 and 255 characters under a vendor key are entered; one of
// 256 (which Wine makes) is passed over and its sibling still read. They
// are made level by level: the whole path is longer than RegOpenKeyExA
// takes here.
TEST_F(VendorWalk, SubkeysWithLongNamesAreEntered)
{
    std::string f200 = folder("Key200"), f255 = folder("Key255"), f256 = folder("Key256"), fAfter = folder("After");
    const struct {
        std::string name;
        std::string folder;
    } subkeys[] = {
        {std::string(200, '\xE9'), f200},
        {std::string(255, '\xEA'), f255},
        {std::string(256, '\xEB'), f256},
        {"\xFF", fAfter},
    };
    std::string parent = vendorKey(HKEY_CURRENT_USER, "adobe", "photoshop");
    ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, parent));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, parent.c_str(), 0, KEY_ALL_ACCESS, &key));
    for (auto &sub : subkeys) {
        HKEY child;
        LONG created = RegCreateKeyExA(key, sub.name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
        EXPECT_EQ(ERROR_SUCCESS, created) << sub.name.size();
        if (created == ERROR_SUCCESS) {
            RegSetValueExA(child, "Plugins", 0, REG_SZ, (const BYTE *)sub.folder.c_str(), (DWORD)sub.folder.size() + 1);
            RegCloseKey(child);
        }
    }
    RegCloseKey(key);
    EXPECT_EQ(expect({f200, f255, fAfter}), scan());
}

TEST_F(VendorWalk, AbsentVendorKeyAddsNothing)
{
    set(HKEY_CURRENT_USER, "photoshop\\plug-ins", "Path", folder("Present"));
    EXPECT_EQ(expect({}), scan("nosuchvendor", ""));
}

// Two links that lead back to the vendor key would make a walk that follows
// them go down to its depth limit along every path of links (2^19 keys); the
// walk sees each link as a key of its own, without subkeys, and a link's
// target path is no string value.
TEST_F(VendorWalk, RegistryLinksAreNotFollowed)
{
    std::string f[2] = {folder("BeforeLinks"), folder("AfterLinks")};
    std::string vendor = vendorKey(HKEY_CURRENT_USER, "tarnwick");
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, vendor + "\\a", "Plugins", f[0]));
    ASSERT_TRUE(registry.createLink(HKEY_CURRENT_USER, vendor + "\\loop 1", vendor));
    ASSERT_TRUE(registry.createLink(HKEY_CURRENT_USER, vendor + "\\loop 2", vendor));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, vendor + "\\z", "Plugins", f[1]));
    // The links are real: opened the ordinary way, one leads back.
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, (vendor + "\\loop 1\\loop 2\\a").c_str(), 0, KEY_READ,
                                           &key));
    RegCloseKey(key);
    EXPECT_EQ(expect({f[0], f[1]}), scan("tarnwick", ""));
}
