#include "discovery/painter_settings.h"
#include "discovery_test_paths.h"
#include "hostile_files.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <random>

// Settings files written into a temporary folder, with real folders for the
// records to name.
class PainterSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = base.sub("First");
        second = base.sub("Second");
        ASSERT_TRUE(makeFolders(first));
        ASSERT_TRUE(makeFolders(second));
        ASSERT_LT(first.size(), 200u);
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    // Marker, length byte, path text and its NUL; `lengthByte` < 0 gives the
    // text's own length.
    static std::string record(const std::string &path, int lengthByte = -1)
    {
        return std::string("\x80", 1) + (char)(lengthByte < 0 ? path.size() : lengthByte) + path + '\0';
    }
    // What the list holds after reading a file with these bytes; also checks
    // that the file was closed (it can be opened without sharing).
    std::vector<std::string> readSettings(const std::string &bytes)
    {
        std::string file = base.sub("painter.set");
        EXPECT_TRUE(writeWholeFile(file, bytes));
        CandidateList list;
        readPainterSettings(file.c_str(), list);
        HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, handle) << "the settings file is still open";
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        return listedFolders(list);
    }
    std::vector<std::string> expect(const std::string &folder) const { return {canonicalFolder(folder)}; }

    TempFolder base{"ps"};
    std::string first, second;
    const std::vector<std::string> none;
};

TEST_F(PainterSettings, FirstValidRecordIsProposed)
{
    std::string missing = base.sub("Missing\\Deeper");
    std::string garbage("\x01\x80\x00:\\\x80\x03Q:", 9);
    struct Case { const char *what; std::string bytes; std::vector<std::string> found; } cases[] = {
        {"at offset 0", record(first), expect(first)},
        {"after other bytes", garbage + record(first) + "tail", expect(first)},
        {"two records", record(first) + record(second), expect(first)},
        {"length byte one less", record(first, (int)first.size() - 1) + record(second), expect(second)},
        {"length byte one more", record(first, (int)first.size() + 1) + record(second), expect(second)},
        {"marker right after a rejected one", record(first, 0) + record(second), expect(second)},
        {"a missing folder ends the search", record(missing) + record(first), none},
        {"a drive root ends the search", record("C:\\") + record(first), none},
        {"end of file inside a record", std::string("\x80\x20", 2) + first, none},
        {"end of file before the NUL", record(first).substr(0, first.size() + 2), none},
        {"no record at all", "painter settings", none},
        {"empty file", "", none},
        {"marker without letter", std::string("\x80\x05" "1:\\ab", 7) + '\0', none},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.found, readSettings(c.bytes)) << c.what;
}

TEST_F(PainterSettings, PathTextOfAtMost249Characters)
{
    // A folder whose path is exactly 249 characters.
    std::string longest = base.sub(std::string(249 - base.path().size(), 'L'));
    ASSERT_EQ(249u, longest.size());
    ASSERT_TRUE(makeFolders(longest));
    std::string tooLong = longest + "x";
    std::string noNul = "\x80\xF9" + longest + "xxxxxxxx";
    struct Case { const char *what; std::string bytes; std::vector<std::string> found; } cases[] = {
        {"249 characters", record(longest), expect(longest)},
        {"250 characters", record(tooLong, 250) + record(first), expect(first)},
        {"250 bytes without NUL", noNul + record(first), expect(first)},
        // The marker is the last byte of a text too long: it still counts.
        {"marker ends a text too long", "\x80\xF9" "C:\\" + std::string(246, 'x') + record(first), expect(first)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.found, readSettings(c.bytes)) << c.what;
}

TEST_F(PainterSettings, MissingFileProposesNothing)
{
    CandidateList list;
    readPainterSettings(base.sub("absent\\painter.set").c_str(), list);
    readPainterSettings(base.path().c_str(), list);  // a folder, not a file
    EXPECT_EQ(0, list.count());
}

TEST_F(PainterSettings, RandomBytesAndFalseStartsBeforeTheRecord)
{
    std::mt19937 random(20240611);
    std::string bytes;
    for (int i = 1; i <= 200000; i++) {
        unsigned char b = (unsigned char)random();
        bytes += (char)(b == 0x80 ? 0x7F : b);
        // Record starts that never pass: a length no text can have, or a
        // text that runs past 249 characters.
        if (i % 997 == 0)
            bytes += std::string("\x80", 1) + (char)(250 + random() % 6) + "C:\\" + std::string(random() % 300, 'r');
        if (i % 991 == 0)
            bytes += std::string("\x80", 1) + (char)random() + "C:\\" + std::string(250 + random() % 50, 'r');
    }
    EXPECT_EQ(expect(second), readSettings(bytes + record(second)));
}

TEST_F(PainterSettings, HugeFileIsReadToItsEnd)
{
    // A record start whose text runs on for megabytes, then 16 MB more.
    std::string bytes = "\x80\xF0" + first + std::string(4 << 20, 'h');
    bytes += std::string(12 << 20, '\0');
    EXPECT_EQ(expect(second), readSettings(bytes + record(second)));
    EXPECT_EQ(none, readSettings(bytes));
}

// The search itself, on bytes that end anywhere: nothing past them is read.
TEST(PainterRecord, FoundInTheBytesGivenAndNoFurther)
{
    const std::string path = "C:\\Corel\\Painter";
    const std::string whole = std::string("\x80", 1) + (char)path.size() + path + '\0';
    struct Case {
        const char *what;
        size_t length;  // of `whole` given
        bool found;
    } cases[] = {
        {"the record ends the bytes", whole.size(), true},
        {"its NUL left out", whole.size() - 1, false},
        {"cut after the backslash", 5, false},
        {"cut before the backslash", 4, false},
        {"no bytes", 0, false},
    };
    // The bytes after the given ones would complete the record.
    for (const Case &c : cases) {
        char found[painterPathRoom] = "";
        EXPECT_EQ(c.found, painterRecordIn(whole.data(), c.length, found)) << c.what;
        if (c.found)
            EXPECT_STREQ(path.c_str(), found) << c.what;
    }
}

// What is not a regular file is not read, nor a file over the limit: the
// call returns with no folder. Each call's time is printed beside the time
// of a clean file's.
TEST_F(PainterSettings, DevicesPipesAndOversizedFilesAreNotRead)
{
    const std::string zero = unreadableFile("zero-link"), fifo = unreadableFile("fifo");
    ASSERT_TRUE(opensAsNoDiskFile(zero)) << zero;
    ASSERT_TRUE(opensAsNoDiskFile(fifo)) << fifo;
    const std::string clean = base.sub("clean.set");
    ASSERT_TRUE(writeWholeFile(clean, record(first)));
    // Sparse files: the record at the start of one over the limit, at the
    // very end of one of exactly the limit.
    const std::string rec = record(first);
    const std::string gigabyte = base.sub("gigabyte.set"), overLimit = base.sub("over.set"),
                      atLimit = base.sub("limit.set");
    ASSERT_TRUE(writeSparseFile(gigabyte, 1LL << 30, 0, rec));
    ASSERT_TRUE(writeSparseFile(overLimit, painterSettingsLimit + 1LL, 0, rec));
    ASSERT_TRUE(writeSparseFile(atLimit, painterSettingsLimit, painterSettingsLimit - (long long)rec.size(), rec));
    struct Case {
        const char *what;
        std::string file;
        std::vector<std::string> found;
    } cases[] = {
        {"a clean file", clean, expect(first)},
        {"a link to /dev/zero", zero, none},
        {"a FIFO", fifo, none},
        {"1 GB, sparse", gigabyte, none},
        {"one byte over the limit", overLimit, none},
        {"exactly the limit, the record last", atLimit, expect(first)},
    };
    for (const Case &c : cases) {
        CandidateList list;
        timedCall(c.what, [&] { readPainterSettings(c.file.c_str(), list); });
        EXPECT_EQ(c.found, listedFolders(list)) << c.what;
    }
}
