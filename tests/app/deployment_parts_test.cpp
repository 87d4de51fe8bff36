// The plain parts of a deployable installer: the product's facts, the
// entry's texts, the exit codes, the components a /COMPONENTS list keeps,
// and the folders of the account it runs as.
#include "app/account_folders.h"
#include "app/exit_codes.h"
#include "app/product_entry.h"
#include "app/product_facts.h"
#include "app/silent_install.h"
#include "discovery/candidate_list.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Checks small functions that work out values before or around an install, giving each a text, a
// number or a filled structure and comparing what comes back. The tests share no state, so they
// can run in any order. Within a test the order does count: facts are parsed before folder,
// command and registry key are made from them, and structures are changed step by step between
// checks. Tables of cases hold the boundaries, so a changed rule shows up as one failing row.
TEST(ProductFacts, ReadsItsKeysAndPassesOverTheRest)
{
    // Mixes both kinds of line end, an unknown key, an empty value, a line without an equals sign
    // and a version given twice, where 2.1 must replace 2.0.
    const std::string text = "id=Saltmere.Fotos\r\nmaker=Programme Saltmere\nproduct=Фото Фильтры\n"
                             "unknown=x\npublisher=Saltmere Imaging Ltd\nversion=2.0\nsite=\nno equals sign\n"
                             "version=2.1";
    ProductFacts facts;
    facts.parse(text.data(), text.size());
    EXPECT_STREQ("Saltmere.Fotos", facts.id);  // the CR is no part of it
    EXPECT_STREQ("Programme Saltmere", facts.maker);
    EXPECT_STREQ("Фото Фильтры", facts.product);
    EXPECT_STREQ("Saltmere Imaging Ltd", facts.publisher);
    EXPECT_STREQ("2.1", facts.version);  // the last line of a key, without a line end
    EXPECT_STREQ("", facts.site);

    // A text longer than its field is cut at a whole character.
    std::string longName = "product=" + std::string(299, 'a');
    // The text comes to 299 + 200 * 2 = 699 bytes. The odd run of one-byte letters puts each
    // two-byte letter at an odd offset, so a cut made by bytes alone could split one.
    for (int i = 0; i < 200; i++)
        longName += "ж";
    // The same object is parsed again, so the empty id below proves that values of the first text
    // do not linger.
    facts.parse(longName.data(), longName.size());
    size_t length = strlen(facts.product);
    EXPECT_LT(length, (size_t)ProductFacts::textSize);
    EXPECT_EQ(0u, (length - 299) % 2);  // a whole number of two-byte letters
    EXPECT_STREQ("", facts.id);  // a key not given is empty
}

TEST(ProductEntry, TextsOfTheEntry)
{
    ProductFacts facts;
    const std::string text = "id=Programme.Saltmere\nmaker=Programme Saltmere\nproduct=Фото Фильтры\n";
    facts.parse(text.data(), text.size());
    char folder[1200], command[1300], key[400], date[16];
    // The folder ends in a backslash, and both commands below are built by adding the program's
    // name straight to it.
    ASSERT_TRUE(productFolder(folder, sizeof folder, "C:\\Program Files", facts));
    EXPECT_STREQ("C:\\Program Files\\Programme Saltmere\\Фото Фильтры\\", folder);
    // The path holds spaces, so it must stand in quotes, with the switches of the silent form
    // outside them.
    ASSERT_TRUE(uninstallCommand(command, sizeof command, folder, false));
    EXPECT_STREQ("\"C:\\Program Files\\Programme Saltmere\\Фото Фильтры\\uninstall.exe\"", command);
    ASSERT_TRUE(uninstallCommand(command, sizeof command, folder, true));
    EXPECT_STREQ("\"C:\\Program Files\\Programme Saltmere\\Фото Фильтры\\uninstall.exe\" /VERYSILENT /SUPPRESSMSGBOXES",
                 command);
    ASSERT_TRUE(productEntryKey(key, sizeof key, facts.id));
    EXPECT_STREQ("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Programme.Saltmere", key);
    // Without an id the key would be Uninstall itself, the parent of other products' entries.
    EXPECT_FALSE(productEntryKey(key, sizeof key, ""));
    SYSTEMTIME day = {};
    // Month 1 and day 4 need their leading zeros: the date is always eight digits.
    day.wYear = 2027;
    day.wMonth = 1;
    day.wDay = 4;
    ASSERT_TRUE(installDateText(date, sizeof date, day));
    EXPECT_STREQ("20270104", date);
    // A field that cannot hold the whole path refuses it.
    char small[40];
    // The path takes 60 bytes and a terminator, counting two for each Cyrillic letter, so 40 are
    // too few.
    EXPECT_FALSE(productFolder(small, sizeof small, "C:\\Program Files", facts));
    // No product, no folder: the uninstaller would land in the maker's.
    ProductFacts none;
    none.parse("maker=M\n", 8);
    EXPECT_FALSE(productFolder(folder, sizeof folder, "C:\\Program Files", none));

    // Sizes round up to whole KB: 1025 bytes give 2, and 4155065 / 1024 = 4057.7 gives 4058. The
    // last one exceeds a DWORD even in KB and must stop at its maximum, not wrap.
    const struct {
        unsigned long long bytes;
        DWORD kb;
    } sizes[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {4155065, 4058}, {0xFFFFFFFFFFFull, 0xFFFFFFFF}};
    for (auto &size : sizes)
        EXPECT_EQ(size.kb, estimatedSizeKb(size.bytes)) << size.bytes;
}

TEST(ExitCodes, OfFolderErrorsAndFailedItems)
{
    // Both disk-full errors share 112 and a denied folder keeps 5; the other errors fall to the
    // general 1603.
    const struct {
        unsigned long error;
        unsigned code;
    } errors[] = {{0, 0},
                  {ERROR_ACCESS_DENIED, 5},
                  {ERROR_DISK_FULL, 112},
                  {ERROR_HANDLE_DISK_FULL, 112},
                  {ERROR_PATH_NOT_FOUND, 1603},
                  {ERROR_SHARING_VIOLATION, 1603},
                  {ERROR_INVALID_NAME, 1603}};
    for (auto &e : errors)
        EXPECT_EQ(e.code, exitCodeForError(e.error)) << e.error;

    PayloadFailure failure = {};
    EXPECT_EQ(0u, exitCodeForFailure(failure));
    failure.failedItems = 2;
    failure.items[0].error = ERROR_SHARING_VIOLATION;
    failure.items[1].error = ERROR_ACCESS_DENIED;
    EXPECT_EQ(1603u, exitCodeForFailure(failure));  // an item denied is a failed install
    // The full disk is the second item, so looking at the first alone would give 1603.
    failure.items[1].error = ERROR_DISK_FULL;
    EXPECT_EQ(112u, exitCodeForFailure(failure));  // a full disk wins
    // Only the items kept are read, however many failed.
    failure.failedItems = 1000;
    EXPECT_EQ(112u, exitCodeForFailure(failure));
}

TEST(SilentInstall, ComponentsListKeepsWhatItNames)
{
    // A list is matched against the second text, which is also the name excluded: Bouquet, not
    // Bouquets.
    const ComponentText components[] = {{"Glimmerock Pro", "Glimmerock", "s"},
                                        {"Sketches presets", "Sketches", "s"},
                                        {"Bouquets", "Bouquet", "s"}};
    // The list names what stays, so the exclusions are its complement. Case, outer spaces and
    // repeats do not matter. A list naming nothing is refused instead of leaving out every
    // component.
    const struct {
        const char *list;
        bool valid;
        const char *excluded;  // the names left out, joined by '|'
        const char *unknown;
    } cases[] = {
        {"Glimmerock", true, "Sketches|Bouquet", ""},
        {"sketches, BOUQUET", true, "Glimmerock", ""},
        {" Glimmerock ,Sketches,Bouquet", true, "", ""},
        {"Glimmerock,Glimmerock", true, "Sketches|Bouquet", ""},
        {"Glimmerock,Nothing", false, "", "Nothing"},
        {"Glimmer", false, "", "Glimmer"},  // a name whole, not a part of one
        {"", false, "", ""},
        {" , ", false, "", " , "},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.list);
        ExclusionList exclusions;
        exclusions.clear();
        char unknown[100] = "";
        ASSERT_EQ(c.valid, componentExclusions(components, 3, c.list, exclusions, unknown, sizeof unknown));
        if (!c.valid) {
            EXPECT_STREQ(c.unknown, unknown);
            continue;
        }
        std::string excluded;
        for (const char *pattern : exclusions.patterns) {
            // The first empty pattern ends the list.
            if (!pattern[0])
                break;
            excluded += (excluded.empty() ? "" : "|") + std::string(pattern);
        }
        EXPECT_EQ(c.excluded, excluded);
    }
}

TEST(AccountFolders, FolderUnderARootByWholeNames)
{
    // A folder counts as under itself, with or without the closing backslash. Alice2 only begins
    // like Alice, and an empty root holds nothing.
    const struct {
        const char *folder;
        const char *root;
        bool under;
    } cases[] = {
        {"C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming\\GIMP\\",
         "C:\\Windows\\system32\\config\\systemprofile", true},
        {"C:\\Users\\Alice\\", "C:\\Users\\Alice\\", true},
        {"C:\\Users\\Alice", "C:\\Users\\Alice\\", true},
        {"C:\\Users\\Alice2\\Plug-ins\\", "C:\\Users\\Alice", false},
        {"C:\\Users\\", "C:\\Users\\Alice", false},
        {"D:\\Users\\Alice\\x\\", "C:\\Users\\Alice", false},
        {"C:\\Users\\Élodie\\Documents\\", "c:\\users\\élodie", true},
        {"C:\\x\\", "", false},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.under, folderIsUnder(c.folder, c.root)) << c.folder << " under " << c.root;
}

TEST(AccountFolders, SystemAccountIsKnownByItsSid)
{
    BYTE system[SECURITY_MAX_SID_SIZE], users[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof system;
    ASSERT_TRUE(CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size));
    // CreateWellKnownSid overwrites size with the length it used, so the buffer's size is set
    // again.
    size = sizeof users;
    ASSERT_TRUE(CreateWellKnownSid(WinBuiltinUsersSid, nullptr, users, &size));
    EXPECT_TRUE(isLocalSystemSid(system));
    EXPECT_FALSE(isLocalSystemSid(users));
    EXPECT_FALSE(isLocalSystemSid(nullptr));
    // The tests run as a user, not as SYSTEM.
    EXPECT_FALSE(runsAsLocalSystem());
}

// Copies each path into the caller's string, so the test can check order and number after the
// entries are gone.
void noteDropped(void *context, const char *folder) { ((std::string *)context)->append(folder).append("|"); }

TEST(AccountFolders, CandidatesInTheAccountsFoldersGo)
{
    CandidateList list;
    const char *folders[] = {"C:\\Program Files\\Adobe\\Photoshop\\Plug-ins\\",
                             "C:\\Windows\\system32\\config\\systemprofile\\AppData\\Roaming\\GIMP\\2.10\\",
                             "C:\\Filters\\", "C:\\Windows\\system32\\config\\systemprofile\\Documents\\Filters\\"};
    for (const char *folder : folders) {
        // Filling in the entry is what makes count() grow, so the next round gets the next free
        // one.
        FolderCandidate &free = list.entries[list.count()];
        strcpy(free.folderPath, folder);
        // Any nonzero width will do: it lets the last check see that a freed entry was reset.
        free.editorWidth = 64;
    }
    // Folders left empty here must match no candidate, or all four would be dropped.
    AccountFolders account = {};
    strcpy(account.folders[0], "C:\\Windows\\system32\\config\\systemprofile");
    std::string dropped;
    EXPECT_EQ(2, dropAccountFolders(list, account, noteDropped, &dropped));
    EXPECT_EQ(std::string(folders[1]) + "|" + folders[3] + "|", dropped);
    // Entries 0 and 2 survive and close up to 0 and 1, in their old order.
    ASSERT_EQ(2, list.count());
    EXPECT_STREQ(folders[0], list.entries[0].folderPath);
    EXPECT_STREQ(folders[2], list.entries[1].folderPath);
    // The entries freed are free as a new list's are.
    EXPECT_EQ(1, list.entries[2].appendMakerFolder);
    // A freed entry's defaults are not all zero, so clearing its memory alone would fail the check
    // before this one.
    EXPECT_EQ(0, list.entries[2].editorWidth);
}

}  // namespace
