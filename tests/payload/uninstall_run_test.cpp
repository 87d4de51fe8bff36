// Removing what a record lists: real files in a scratch folder of the
// prefix, real keys of a maker of the tests' own in the prefix's registry.
#include "base/checksum.h"
#include "payload/uninstall_run.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const char maker[] = "Saltmere Uninstall Test";
const std::string makerRoot = "Software\\Saltmere Uninstall Test";
// Beside the maker's root, not below it: a name that begins as the maker's.
const std::string outsideRoot = "Software\\Saltmere Uninstall Test Outside";
const std::string linkTarget = "Software\\Saltmere Uninstall Test Target";

unsigned long crcOf(const std::string &bytes)
{
    return crc32Continue(0, bytes.data(), bytes.size());
}

std::vector<std::string> recordedPaths(const InstallRecord &record)
{
    std::vector<std::string> paths;
    for (int i = 0; i < record.count; i++)
        paths.push_back(record.entries[i].path);
    return paths;
}

std::string content(const std::string &path)
{
    std::string bytes;
    return readWholeFile(path, bytes) ? bytes : std::string("<missing>");
}

struct UninstallRun : ::testing::Test {
    TempFolder folder{"uninstall"};
    InstallRecord record;
    UninstallReport report{};

    std::string makerFolder() const { return folder.sub(std::string(maker) + "\\"); }
    // A file of these bytes, recorded with their CRC-32 and size.
    void install(const std::string &path, const std::string &bytes)
    {
        ASSERT_TRUE(writeWholeFile(path, bytes)) << path;
        ASSERT_TRUE(record.addFile(path.c_str(), crcOf(bytes), bytes.size())) << path;
    }
    void run() { removeRecorded(record, maker, report); }
};

TEST_F(UninstallRun, FilesWithTheirRecordedBytesAreRemoved)
{
    ASSERT_TRUE(makeFolders(makerFolder()));
    std::string large(200000, '\0');
    for (size_t i = 0; i < large.size(); i++)
        large[i] = (char)(i * 7 + i / 251);
    const std::string files[][2] = {
        {"Empty.8bf", ""}, {"Glimmer.8bf", "plug-in bytes"}, {"Textures.8tx", large}};
    for (auto &file : files)
        install(makerFolder() + file[0], file[1]);

    run();
    for (auto &file : files)
        EXPECT_FALSE(fileExists(makerFolder() + file[0])) << file[0];
    EXPECT_EQ(3, report.removedItems);
    EXPECT_EQ(0, report.changedFiles);
    EXPECT_EQ(0, report.heldItems);
    EXPECT_EQ(0, record.count);
    // The maker's subfolder went with its last file; the folder it was in
    // is not the maker's.
    EXPECT_FALSE(folderExists(makerFolder()));
    EXPECT_TRUE(folderExists(folder.path()));
}

// Bytes other than the recorded ones are someone else's: the file stays,
// is named, and leaves the record. The report names the first four.
TEST_F(UninstallRun, ChangedFilesStayNamedAndLeaveTheRecord)
{
    ASSERT_TRUE(makeFolders(makerFolder()));
    const std::string installed = "the bytes the install wrote";
    const struct {
        const char *name;
        std::string now;  // empty name of a folder: a folder took its place
        bool folder;
    } cases[] = {
        {"SameSize.8bf", "the bytes the install wroTe", false},
        {"Longer.8bf", installed + "!", false},
        {"Shorter.8bf", installed.substr(1), false},
        {"Emptied.8bf", "", false},
        {"Folder.8bf", "", true},
        {"Unchanged.8bf", installed, false},
    };
    for (auto &c : cases) {
        std::string path = makerFolder() + c.name;
        install(path, installed);
        ASSERT_TRUE(DeleteFileA(path.c_str()));
        ASSERT_TRUE(c.folder ? makeFolders(path) : writeWholeFile(path, c.now)) << c.name;
    }

    run();
    for (auto &c : cases) {
        std::string path = makerFolder() + c.name;
        if (c.folder)
            EXPECT_TRUE(folderExists(path));
        else if (c.now == installed)
            EXPECT_FALSE(fileExists(path));
        else
            EXPECT_EQ(c.now, content(path)) << c.name;
    }
    EXPECT_EQ(5, report.changedFiles);
    for (int i = 0; i < UninstallReport::namesKept; i++)
        EXPECT_EQ(makerFolder() + cases[i].name, report.changed[i]);
    EXPECT_EQ(1, report.removedItems);
    EXPECT_EQ(0, report.heldItems);
    EXPECT_EQ(0, record.count);
    EXPECT_TRUE(folderExists(makerFolder()));  // it holds what changed
}

TEST_F(UninstallRun, MissingFileLeavesTheRecordUnreported)
{
    ASSERT_TRUE(record.addFile(folder.sub("Gone.8bf").c_str(), 1, 1));
    ASSERT_TRUE(record.addFile((makerFolder() + "Never made\\Gone.8bf").c_str(), 1, 1));
    run();
    EXPECT_EQ(0, record.count);
    EXPECT_EQ(0, report.removedItems);
    EXPECT_EQ(0, report.changedFiles);
    EXPECT_EQ(0, report.heldItems);
}

// A running editor holds a plug-in open: it stays, and stays in the record
// with its error, until a later uninstall finds it free.
TEST_F(UninstallRun, HeldFileStaysUntilReleased)
{
    ASSERT_TRUE(makeFolders(makerFolder()));
    const std::string heldPath = makerFolder() + "Held.8bf", freePath = makerFolder() + "Free.8bf";
    install(heldPath, "loaded by the editor");
    install(freePath, "not loaded");
    HANDLE held = CreateFileA(heldPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    run();
    CloseHandle(held);
    EXPECT_EQ("loaded by the editor", content(heldPath));
    EXPECT_FALSE(fileExists(freePath));
    EXPECT_EQ(std::vector<std::string>{heldPath}, recordedPaths(record));
    EXPECT_EQ(1, report.heldItems);
    EXPECT_EQ(heldPath, report.held[0]);
    EXPECT_EQ((unsigned long)ERROR_SHARING_VIOLATION, report.heldError);
    EXPECT_EQ(1, report.removedItems);
    EXPECT_TRUE(folderExists(makerFolder()));

    run();
    EXPECT_FALSE(fileExists(heldPath));
    EXPECT_EQ(0, record.count);
    EXPECT_EQ(0, report.heldItems);
    EXPECT_EQ(0ul, report.heldError);
    EXPECT_EQ(1, report.removedItems);
    EXPECT_FALSE(folderExists(makerFolder()));
}

// The maker's subfolder (its name compared without case) goes only when
// the install's files were all that it held.
TEST_F(UninstallRun, MakerSubfolderGoesOnlyWhenEmpty)
{
    const struct {
        const char *folderName;
        bool usersFile;
        bool removed;
    } cases[] = {
        {"Saltmere Uninstall Test", false, true},
        {"SALTMERE uninstall TEST", false, true},
        {"Saltmere Uninstall Test", true, false},
    };
    for (auto &c : cases) {
        std::string sub = folder.sub(std::string(c.folderName) + "\\");
        ASSERT_TRUE(makeFolders(sub));
        install(sub + "Glimmer.8bf", "plug-in");
        if (c.usersFile)
            ASSERT_TRUE(writeWholeFile(sub + "My notes.txt", "mine"));
        run();
        EXPECT_FALSE(fileExists(sub + "Glimmer.8bf")) << c.folderName;
        EXPECT_EQ(!c.removed, folderExists(sub)) << c.folderName << " " << c.usersFile;
        if (c.usersFile)
            EXPECT_EQ("mine", content(sub + "My notes.txt"));
        EXPECT_EQ(0, record.count);
        deleteTree(sub);
    }
}

// A folder the user chose keeps existing, even empty: neither recorded nor
// named as the maker (a name that only begins as the maker's is not it).
TEST_F(UninstallRun, UsersOwnFolderIsNeverRemoved)
{
    const std::string own = folder.sub("My Plug-ins\\"), similar = folder.sub("Saltmere Uninstall Test 2\\");
    ASSERT_TRUE(makeFolders(own));
    ASSERT_TRUE(makeFolders(similar));
    install(own + "Glimmer.8bf", "plug-in");
    install(similar + "Glimmer.8bf", "plug-in");
    run();
    EXPECT_FALSE(fileExists(own + "Glimmer.8bf"));
    EXPECT_FALSE(fileExists(similar + "Glimmer.8bf"));
    EXPECT_TRUE(folderExists(own));
    EXPECT_TRUE(folderExists(similar));
    EXPECT_EQ(2, report.removedItems);
    EXPECT_EQ(0, record.count);
}

// Folders an install made go deepest first, whatever the record's order.
TEST_F(UninstallRun, RecordedFoldersGoDeepestFirstWhenEmpty)
{
    const std::string made = folder.sub("Made\\"), deeper = made + "Deeper\\", deepest = deeper + "Deepest\\";
    ASSERT_TRUE(makeFolders(deepest));
    ASSERT_TRUE(record.addFolder(made.c_str()));
    ASSERT_TRUE(record.addFolder(deepest.c_str()));
    ASSERT_TRUE(record.addFolder(deeper.substr(0, deeper.size() - 1).c_str()));  // no final backslash
    install(deepest + "Glimmer.8bf", "plug-in");
    install(made + "Textures.8tx", "texture");
    run();
    EXPECT_FALSE(folderExists(made));
    EXPECT_EQ(5, report.removedItems);
    EXPECT_EQ(0, report.heldItems);
    EXPECT_EQ(0, record.count);
    EXPECT_TRUE(folderExists(folder.path()));
}

// A recorded folder that holds someone else's file is no longer ours: it
// stays on disk and leaves the record. One that holds a recorded file that
// is held stays in the record too, and goes with that file later.
TEST_F(UninstallRun, RecordedFolderThatStillHoldsSomething)
{
    const std::string others = folder.sub("Holds the user's\\"), heldFolder = folder.sub("Holds a held file\\"),
                      heldInner = heldFolder + "Inner\\";
    ASSERT_TRUE(makeFolders(others));
    ASSERT_TRUE(makeFolders(heldInner));
    ASSERT_TRUE(record.addFolder(others.c_str()));
    ASSERT_TRUE(record.addFolder(heldFolder.c_str()));
    ASSERT_TRUE(record.addFolder(heldInner.c_str()));
    install(others + "Glimmer.8bf", "plug-in");
    ASSERT_TRUE(writeWholeFile(others + "My notes.txt", "mine"));
    install(heldInner + "Held.8bf", "loaded");
    HANDLE held = CreateFileA((heldInner + "Held.8bf").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    run();
    CloseHandle(held);
    EXPECT_EQ("mine", content(others + "My notes.txt"));
    EXPECT_FALSE(fileExists(others + "Glimmer.8bf"));
    EXPECT_TRUE(fileExists(heldInner + "Held.8bf"));
    std::vector<std::string> kept = {heldFolder, heldInner, heldInner + "Held.8bf"};
    EXPECT_EQ(kept, recordedPaths(record));
    EXPECT_EQ(1, report.heldItems);  // the file; its folders are only waiting for it
    EXPECT_EQ(heldInner + "Held.8bf", report.held[0]);

    run();
    EXPECT_FALSE(folderExists(heldFolder));
    EXPECT_TRUE(folderExists(others));
    EXPECT_EQ(3, report.removedItems);
    EXPECT_EQ(0, record.count);
}

// Registry: keys of the tests' own maker, in HKCU and in both views of HKLM,
// removed before and after each test.
bool keyExists(HKEY hive, const std::string &path, REGSAM view = 0)
{
    HKEY key;
    if (RegOpenKeyExA(hive, path.c_str(), REG_OPTION_OPEN_LINK, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

std::string valueOf(HKEY hive, const std::string &path, const char *name, REGSAM view = 0)
{
    HKEY key;
    if (RegOpenKeyExA(hive, path.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return "<no key>";
    char data[256];
    DWORD size = sizeof data - 1, type = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, (BYTE *)data, &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? std::string(data, size) : "<no value>";
}

void removeKeyTree(HKEY hive, const std::string &path, REGSAM view)
{
    HKEY key;
    if (RegOpenKeyExA(hive, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
        RegDeleteTreeA(key, nullptr);
        RegCloseKey(key);
        RegDeleteKeyExA(hive, path.c_str(), view, 0);
    }
}

struct UninstallValues : UninstallRun {
    ScratchRegistry user, machine32{KEY_WOW64_32KEY}, machine64{KEY_WOW64_64KEY};

    static void removeKeys()
    {
        for (const std::string *root : {&makerRoot, &outsideRoot, &linkTarget}) {
            removeKeyTree(HKEY_CURRENT_USER, *root, 0);
            removeKeyTree(HKEY_LOCAL_MACHINE, *root, KEY_WOW64_32KEY);
            removeKeyTree(HKEY_LOCAL_MACHINE, *root, KEY_WOW64_64KEY);
        }
    }
    void SetUp() override
    {
        // Leftovers of a run that was killed; no link can be among them
        // that leads out of these keys.
        removeKeys();
    }
    void TearDown() override
    {
        user.removeAll();
        machine32.removeAll();
        machine64.removeAll();
        removeKeys();
    }
    // A preset value in HKCU, recorded.
    void writeUserValue(const std::string &key, const char *name)
    {
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, key, name, "preset"));
        ASSERT_TRUE(record.addValue(RecordHive::user, 8 * (int)sizeof(void *), key.c_str(), name));
    }
};

// The values go, then their keys while empty, up to and including the
// maker's root; a key beside them that holds something stays, and with it
// the root.
TEST_F(UninstallValues, ValuesAndTheirEmptyKeysGo)
{
    const struct {
        const char *sibling;  // below the root, not recorded
        bool withValue;
        bool rootRemoved;
    } cases[] = {
        {nullptr, false, true},
        {"Other", true, false},
        {"Other\\Child", false, false},  // holds a subkey: not empty either
    };
    for (auto &c : cases) {
        writeUserValue(makerRoot + "\\Pallidor", "Portrait01");
        writeUserValue(makerRoot + "\\Pallidor", "Portrait02");
        writeUserValue(makerRoot + "\\Lorvane\\Deep\\Deeper", "Bouquet01");
        writeUserValue(makerRoot, "AtTheRoot");
        std::string sibling = c.sibling ? makerRoot + "\\" + c.sibling : std::string();
        if (c.sibling && c.withValue)
            ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, sibling, "Mine", "kept"));
        else if (c.sibling)
            ASSERT_TRUE(user.createKey(HKEY_CURRENT_USER, sibling));

        run();
        EXPECT_EQ(4, report.removedItems);
        EXPECT_EQ(0, report.heldItems);
        EXPECT_EQ(0, record.count);
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, makerRoot + "\\Pallidor"));
        EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, makerRoot + "\\Lorvane"));
        EXPECT_EQ(!c.rootRemoved, keyExists(HKEY_CURRENT_USER, makerRoot)) << (c.sibling ? c.sibling : "-");
        EXPECT_EQ(c.rootRemoved ? "<no key>" : "<no value>", valueOf(HKEY_CURRENT_USER, makerRoot, "AtTheRoot"));
        if (c.sibling)
            EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, sibling));
        if (c.withValue)
            EXPECT_EQ(std::string("kept", 5), valueOf(HKEY_CURRENT_USER, sibling, "Mine"));
        EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, "Software"));
        user.removeAll();
    }
}

// A value that is still in its key with one the install did not write:
// the key keeps that one.
TEST_F(UninstallValues, KeyThatHoldsAnotherValueStays)
{
    writeUserValue(makerRoot + "\\Pallidor", "Portrait01");
    ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, makerRoot + "\\Pallidor", "Mine", "kept"));
    run();
    EXPECT_EQ("<no value>", valueOf(HKEY_CURRENT_USER, makerRoot + "\\Pallidor", "Portrait01"));
    EXPECT_EQ(std::string("kept", 5), valueOf(HKEY_CURRENT_USER, makerRoot + "\\Pallidor", "Mine"));
    EXPECT_EQ(0, record.count);
}

// Outside the maker's root a value goes but no key does, even empty.
TEST_F(UninstallValues, KeysOutsideTheMakersRootAreNeverDeleted)
{
    writeUserValue(outsideRoot + "\\Pallidor", "Portrait01");
    run();
    EXPECT_EQ(1, report.removedItems);
    EXPECT_EQ("<no value>", valueOf(HKEY_CURRENT_USER, outsideRoot + "\\Pallidor", "Portrait01"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, outsideRoot + "\\Pallidor"));
    EXPECT_EQ(0, record.count);
}

// A value already gone leaves the record; the empty keys an interrupted
// uninstall left behind go with it.
TEST_F(UninstallValues, MissingValueLeavesTheRecordAndItsEmptyKeysGo)
{
    ASSERT_TRUE(user.createKey(HKEY_CURRENT_USER, makerRoot + "\\Pallidor"));
    ASSERT_TRUE(record.addValue(RecordHive::user, 64, (makerRoot + "\\Pallidor").c_str(), "Portrait01"));
    ASSERT_TRUE(record.addValue(RecordHive::user, 64, (makerRoot + "\\Never\\Made").c_str(), "Portrait01"));
    run();
    EXPECT_EQ(0, record.count);
    EXPECT_EQ(0, report.removedItems);
    EXPECT_EQ(0, report.heldItems);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, makerRoot));
}

// In HKLM a value is removed in the view it was written in, and only there;
// HKCU's value of the same key and name stays.
TEST_F(UninstallValues, ValueGoesInItsOwnViewOnly)
{
    const std::string key = makerRoot + "\\Pallidor";
    for (int view : {32, 64}) {
        ASSERT_TRUE(machine32.setString(HKEY_LOCAL_MACHINE, key, "Portrait01", "32-bit view"));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, key, "Portrait01", "64-bit view"));
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, key, "Portrait01", "the user's"));
        ASSERT_EQ(std::string("32-bit view", 12), valueOf(HKEY_LOCAL_MACHINE, key, "Portrait01", KEY_WOW64_32KEY));
        ASSERT_EQ(std::string("64-bit view", 12), valueOf(HKEY_LOCAL_MACHINE, key, "Portrait01", KEY_WOW64_64KEY));
        ASSERT_TRUE(record.addValue(RecordHive::machine, view, key.c_str(), "Portrait01"));

        run();
        EXPECT_EQ(1, report.removedItems) << view;
        EXPECT_EQ(0, record.count);
        REGSAM removedView = view == 32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
        REGSAM keptView = view == 32 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
        EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, makerRoot, removedView)) << view;
        EXPECT_EQ(std::string(view == 32 ? "64-bit view" : "32-bit view", 12),
                  valueOf(HKEY_LOCAL_MACHINE, key, "Portrait01", keptView))
            << view;
        EXPECT_EQ(std::string("the user's", 11), valueOf(HKEY_CURRENT_USER, key, "Portrait01"));
        machine32.removeAll();
        machine64.removeAll();
        user.removeAll();
    }
}

// A link in the maker's keys, at the value's key or above it, leads into
// a key the install did not write: nothing there is removed, the link
// stays, and the value leaves the record.
TEST_F(UninstallValues, LinkedKeysAreNotFollowed)
{
    ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, linkTarget + "\\Pallidor", "Portrait01", "someone's"));
    ASSERT_TRUE(user.createLink(HKEY_CURRENT_USER, makerRoot + "\\Above", linkTarget));
    ASSERT_TRUE(user.createLink(HKEY_CURRENT_USER, makerRoot + "\\Direct", linkTarget + "\\Pallidor"));
    // The links lead there when followed.
    ASSERT_EQ(std::string("someone's", 10), valueOf(HKEY_CURRENT_USER, makerRoot + "\\Above\\Pallidor", "Portrait01"));
    ASSERT_EQ(std::string("someone's", 10), valueOf(HKEY_CURRENT_USER, makerRoot + "\\Direct", "Portrait01"));
    ASSERT_TRUE(record.addValue(RecordHive::user, 64, (makerRoot + "\\Above\\Pallidor").c_str(), "Portrait01"));
    ASSERT_TRUE(record.addValue(RecordHive::user, 64, (makerRoot + "\\Direct").c_str(), "Portrait01"));

    run();
    EXPECT_EQ(std::string("someone's", 10), valueOf(HKEY_CURRENT_USER, linkTarget + "\\Pallidor", "Portrait01"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, makerRoot + "\\Above"));
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, makerRoot + "\\Direct"));
    EXPECT_EQ(0, report.removedItems);
    EXPECT_EQ(0, report.heldItems);
    EXPECT_EQ(0, record.count);
}

// A key the uninstall may not open keeps its value, and the value stays
// in the record with its error.
TEST_F(UninstallValues, ValueThatCannotBeRemovedStays)
{
    writeUserValue(makerRoot + "\\Pallidor", "Portrait01");
    ASSERT_TRUE(user.denyReading(HKEY_CURRENT_USER, makerRoot + "\\Pallidor"));
    run();
    EXPECT_EQ(1, record.count);
    EXPECT_EQ(1, report.heldItems);
    EXPECT_EQ("HKCU\\" + makerRoot + "\\Pallidor\\Portrait01", report.held[0]);
    EXPECT_EQ((unsigned long)ERROR_ACCESS_DENIED, report.heldError);
    EXPECT_TRUE(keyExists(HKEY_CURRENT_USER, makerRoot));
    user.removeAll();  // gives the key its access back

    writeUserValue(makerRoot + "\\Pallidor", "Portrait01");
    run();
    EXPECT_EQ(0, record.count);
    EXPECT_EQ(1, report.removedItems);
    EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, makerRoot));
}

}  // namespace
