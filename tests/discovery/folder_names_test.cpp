// Discovery in a program whose ANSI texts are UTF-8, as the installer's are
// (its manifest asks for the UTF-8 code page): plug-in folders named in
// Latin, Greek, Cyrillic and CJK letters, registered under vendor keys (some
// with such key names themselves), App Paths and the Painter settings file.
// The texts in this file are UTF-8.
#include "discovery_test_paths.h"
#include "discovery/candidate_list.h"
#include "discovery/folder_discovery.h"
#include "discovery/path_text.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>

namespace {

TEST(FolderNames, ProgramRunsUnderTheUtf8CodePage)
{
    EXPECT_EQ((UINT)CP_UTF8, GetACP());
    EXPECT_EQ(TextCoding::utf8, ansiTextCoding());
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

// A CJK folder whose path takes 390 bytes: its chooser entry, with
// "Tarnwick\" and the NUL, takes the whole 400-byte field. Three bytes more
// and the entry would not fit: that folder is not admitted. No character is
// cut on the way.
TEST_F(ScriptFolders, CjkFolderNearTheFieldLimit)
{
    const std::string ga = "画";  // three bytes
    // Two components under the base, each within a file system's 255 bytes:
    // 60 characters, then digits and characters up to 389 bytes in all.
    std::string first;
    for (int i = 0; i < 60; i++)
        first += ga;
    size_t need = 389 - base.path().size() - first.size() - 1;
    ASSERT_LT(need, 250u);
    std::string second(need % 3, '0');
    while (second.size() < need)
        second += ga;
    std::string relative = first + "\\" + second;
    std::string path = folder(relative);
    ASSERT_EQ(389u, path.size());
    std::string longer = folder(relative + ga);

    CandidateList list;
    char text[400];
    ASSERT_TRUE(textCopy(text, longer.c_str()));
    list.add(text);
    EXPECT_EQ(0, list.count());
    ASSERT_TRUE(textCopy(text, path.c_str()));
    list.add(text);
    ASSERT_EQ(1, list.count());
    std::string entry = list.entries[0].folderPath;
    EXPECT_EQ(390u, entry.size());
    EXPECT_EQ(listed(relative + "\\"), entry);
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

} // namespace
