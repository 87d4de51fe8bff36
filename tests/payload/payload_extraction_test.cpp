#include "payload/exclusion_list.h"
#include "payload/item_check.h"
#include "payload/payload_extraction.h"
#include "payload/payload_file.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

const char *const shippedNames[][2] = {
    {"GLIMMEROCK__DEMO.8BF", "GlimmerockDemo.8bf"},
    {"TEXTURES03.8TX", "Textures03.8tx"},
    {"TEXTURES04.8TX", "Textures04.8tx"},
};

std::string payloadBytes(const char *name)
{
    return resourceBytes(GetModuleHandleA(nullptr), name, MAKEINTRESOURCEA(3000));
}

struct Extraction : ::testing::Test {
    TempFolder folder;
    ExclusionList exclusions;
    PayloadJob job{};

    void SetUp() override
    {
        exclusions.clear();
        exclusions.add("Damaged");  // only the tests of damage install those
        job.module = GetModuleHandleA(nullptr);
        job.folder = folder.path().c_str();
        job.exclusions = &exclusions;
    }
    std::string installed(const char *file)
    {
        std::string content;
        return readWholeFile(folder.sub(file), content) ? content : std::string("<missing>");
    }
};

TEST_F(Extraction, WritesEveryResourceUnderItsNormalisedName)
{
    EXPECT_TRUE(extractPayload(job));
    EXPECT_EQ(0, job.failure.failedItems);
    for (auto &item : shippedNames) {
        std::string expected = payloadBytes(item[0]);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, installed(item[1])) << item[1];
    }
}

TEST_F(Extraction, ExcludedComponentIsSkippedCaseSensitively)
{
    exclusions.clear();
    exclusions.add("Damaged");
    exclusions.add("glimmerock");  // lower case: excludes nothing
    EXPECT_TRUE(extractPayload(job));
    EXPECT_TRUE(fileExists(folder.sub("GlimmerockDemo.8bf")));

    DeleteFileA(folder.sub("GlimmerockDemo.8bf").c_str());
    exclusions.add("Glimmerock");
    EXPECT_TRUE(extractPayload(job));
    EXPECT_FALSE(fileExists(folder.sub("GlimmerockDemo.8bf")));
    EXPECT_TRUE(fileExists(folder.sub("Textures03.8tx")));
    EXPECT_TRUE(fileExists(folder.sub("Textures04.8tx")));
}


// A damaged copy of an item installs nothing and is reported under its
// installed name as damage: a file of that name stays as it was, no
// temporary file is left, and every item after it is still installed.
TEST_F(Extraction, DamagedItemsAreReportedAndTheOthersInstalled)
{
    exclusions.clear();
    ASSERT_TRUE(writeWholeFile(folder.sub("DamagedFlipped.8tx"), "the old texture"));
    EXPECT_FALSE(extractPayload(job));

    const struct {
        const char *name;
        unsigned long error;
    } damaged[] = {
        {"DamagedEmpty.8tx", ERROR_INVALID_DATA},
        {"DamagedFlipped.8tx", ERROR_CRC},
        {"DamagedResized.8tx", ERROR_INVALID_DATA},
        {"DamagedUnchecked.8tx", ERROR_INVALID_DATA},
    };
    ASSERT_EQ(4, job.failure.failedItems);
    for (int i = 0; i < 4; i++) {
        const FailedItem &item = job.failure.items[i];
        EXPECT_STREQ(damaged[i].name, item.itemName);
        EXPECT_EQ(damaged[i].error, item.error) << item.itemName;
        EXPECT_TRUE(item.damaged) << item.itemName;
        EXPECT_FALSE(item.oldFileInUse) << item.itemName;
    }
    EXPECT_EQ("the old texture", installed("DamagedFlipped.8tx"));
    for (auto &item : shippedNames)
        EXPECT_EQ(payloadBytes(item[0]), installed(item[1])) << item[1];
    std::vector<std::string> expected = {"DamagedFlipped.8tx", "GlimmerockDemo.8bf", "Textures03.8tx",
                                         "Textures04.8tx"};
    EXPECT_EQ(expected, filesIn(folder.path()));
}

TEST_F(Extraction, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    ASSERT_TRUE(writeWholeFile(folder.sub("Textures03.8tx"), std::string(100000, 'o')));
    EXPECT_TRUE(extractPayload(job));
    EXPECT_EQ(payloadBytes("TEXTURES03.8TX"), installed("Textures03.8tx"));
    std::vector<std::string> expected = {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"};
    EXPECT_EQ(expected, filesIn(folder.path()));
}

// A running editor holds the plug-in open: the old file stays whole, the
// failure is reported, and the other files are still written.
TEST_F(Extraction, FileHeldOpenKeepsItsContentAndIsReported)
{
    const std::string old = "the plug-in the editor has loaded";
    ASSERT_TRUE(writeWholeFile(folder.sub("GlimmerockDemo.8bf"), old));
    HANDLE held = CreateFileA(folder.sub("GlimmerockDemo.8bf").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);

    EXPECT_FALSE(extractPayload(job));
    CloseHandle(held);

    EXPECT_EQ(old, installed("GlimmerockDemo.8bf"));
    EXPECT_EQ(1, job.failure.failedItems);
    EXPECT_STREQ("GlimmerockDemo.8bf", job.failure.items[0].itemName);
    EXPECT_NE(0u, job.failure.items[0].error);
    EXPECT_FALSE(job.failure.items[0].inRegistry);
    EXPECT_EQ(payloadBytes("TEXTURES04.8TX"), installed("Textures04.8tx"));
    std::vector<std::string> expected = {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"};
    EXPECT_EQ(expected, filesIn(folder.path()));  // no temporary file left
}

TEST_F(Extraction, FolderThatCannotTakeFilesReportsEveryItem)
{
    ASSERT_TRUE(writeWholeFile(folder.sub("plain file"), "x"));
    std::string below = folder.sub("plain file\\");  // a file's "subfolder"
    job.folder = below.c_str();

    EXPECT_FALSE(extractPayload(job));
    EXPECT_EQ(3, job.failure.failedItems);
    EXPECT_STREQ("GlimmerockDemo.8bf", job.failure.items[0].itemName);
    EXPECT_EQ((unsigned long)ERROR_PATH_NOT_FOUND, job.failure.items[0].error);
}

// The limit is the ANSI file functions' MAX_PATH: a target path of 259
// characters installs, its temporary file beside it included; a longer one
// is refused whole, never cut into another path.
TEST_F(Extraction, TargetPathUpToTheSystemLimitInstalls)
{
    const struct {
        size_t targetLength;  // of GlimmerockDemo.8bf's path, the longest
        bool installs;
    } cases[] = {{MAX_PATH - 1, true}, {MAX_PATH, false}, {499, false}};
    for (auto &c : cases) {
        const size_t nameLength = strlen("GlimmerockDemo.8bf");
        std::string longFolder =
            folder.path() + std::string(c.targetLength - nameLength - folder.path().size() - 1, 'd') + "\\";
        ASSERT_EQ(c.targetLength, longFolder.size() + nameLength);
        CreateDirectoryA(longFolder.c_str(), nullptr);
        job.folder = longFolder.c_str();
        EXPECT_EQ(c.installs, extractPayload(job)) << c.targetLength;
        if (c.installs) {
            std::string content;
            EXPECT_TRUE(readWholeFile(longFolder + "GlimmerockDemo.8bf", content));
            EXPECT_EQ(payloadBytes("GLIMMEROCK__DEMO.8BF"), content);
        } else {
            EXPECT_EQ((unsigned long)ERROR_FILENAME_EXCED_RANGE, job.failure.items[0].error) << c.targetLength;
            EXPECT_STREQ("GlimmerockDemo.8bf", job.failure.items[0].itemName);
            EXPECT_FALSE(fileExists(longFolder.substr(0, MAX_PATH - 1)));
        }
    }
}

TEST(ItemCheckText, OnlyTheBuildsOwnShapeParses)
{
    const struct {
        const char *text;
        bool parses;
        unsigned long crc;
        unsigned long long size;
    } cases[] = {
        {"DB460303 2891776", true, 0xDB460303, 2891776},
        {"db460303 0", true, 0xDB460303, 0},
        {"FFFFFFFF 9999999999999999999", true, 0xFFFFFFFF, 9999999999999999999ull},
        {"DB460303 99999999999999999999", false},  // more than 64 bits hold
        {"DB46030 2891776", false},   {"DB4603033 2891776", false}, {"DB460303  2891776", false},
        {"DB460303 2891776 ", false}, {"DB460303 -1", false},       {"DB460303 ", false},
        {"DB46030G 1", false},        {"", false},
    };
    for (auto &c : cases) {
        ItemCheck check = {1, 1};
        EXPECT_EQ(c.parses, parseItemCheck(c.text, strlen(c.text), check)) << c.text;
        if (c.parses) {
            EXPECT_EQ(c.crc, check.crc) << c.text;
            EXPECT_EQ(c.size, check.size) << c.text;
        }
    }
}

// Only names of the installer's own shape count as its temporary files.
TEST(TemporaryFileName, OnlyTheInstallersOwnShape)
{
    const struct {
        const char *name;
        bool ours;
    } cases[] = {
        {"~tw1A2B.tw~", true},  {"~tw0000.tw~", true},    {"~twFFFF.tw~", true},  {"~tw1a2b.tw~", false},
        {"~tw1A2G.tw~", false}, {"~tw1A2.tw~", false},    {"~tw1A2B3.tw~", false}, {"~tw1A2B.tmp", false},
        {"~tw1A2B.tw", false},  {"~tw1A2B.tw~x", false},  {"x~tw1A2B.tw~", false}, {"~TW1A2B.TW~", false},
        {"GlimmerockDemo.8bf.tw~", false}, {"", false},
    };
    for (auto &c : cases)
        EXPECT_EQ(c.ours, isTemporaryFileName(c.name)) << c.name;
}

TEST(ExclusionListTable, HoldsTwentyPatternsOnceEach)
{
    ExclusionList list;
    list.clear();
    list.add("");
    EXPECT_EQ(0, list.patterns[0][0]);
    list.add("Glimmerock");
    list.add("Glimmerock");  // a retried install records it again
    EXPECT_STREQ("", list.patterns[1]);
    char name[8] = "P00";
    for (int i = 1; i < 20; i++) {
        name[1] = (char)('0' + i / 10);
        name[2] = (char)('0' + i % 10);
        list.add(name);
    }
    list.add("Textures");  // the 21st is dropped
    EXPECT_STREQ("P19", list.patterns[19]);
    EXPECT_TRUE(list.excludes("GlimmerockDemo.8bf"));
    EXPECT_TRUE(list.excludes("xP07y"));
    EXPECT_FALSE(list.excludes("Textures03.8tx"));

    std::string longPattern(600, 'q');
    ExclusionList other;
    other.clear();
    other.add(longPattern.c_str());
    EXPECT_EQ(399u, strlen(other.patterns[0]));
}

} // namespace
