// The install record's table and its text form. Built twice: with the UTF-8
// code page of the installer's manifest, and without it (the system's code
// page, 1252 here), where the entries' texts differ from the record's UTF-8.
#include "base/checksum.h"
#include "payload/install_record.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

#ifdef RECORD_SYSTEM_CODE_PAGE
// The two builds report under different suite names, so a failure tells which code page it
// happened under.
#define RECORD_SUITE InstallRecordSystemCodePage
#else
#define RECORD_SUITE InstallRecord
#endif

namespace {

// The exact first line of a record, line end included; a record without entries formats to this
// alone.
const char header[] = "plug-in install record 1\r\n";

// A UTF-8 text in the process's code page, as the entries hold it.
std::string ansi(const std::string &utf8)
{
    // Goes from UTF-8 through UTF-16 to the code page. The first call, with no buffer, returns the
    // size and the second fills the text. The length is passed, so no NUL is counted, and an empty
    // text gives 0 bytes and skips the second call. A character the code page lacks would come out
    // as a substitute, so under 1252 the tests pass only characters it has.
    std::wstring wide = wideOf(utf8);
    int bytes = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string text(bytes > 0 ? (size_t)bytes : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.c_str(), (int)wide.size(), &text[0], bytes, nullptr, nullptr);
    return text;
}

std::string utf8OfAnsi(const char *text)
{
    // With -1 as the length the count includes the NUL, so an empty text gives 1 and a failure 0;
    // both return an empty string.
    int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(units > 1 ? (size_t)units - 1 : 0, L'\0');
    if (units > 1)
        MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], units);
    return utf8Of(wide);
}

// An entry as one line of text, its texts in UTF-8, for readable failures.
std::string describe(const RecordEntry &entry)
{
    // Only a value prints hive, view and name, and only a file its checksum and size, so fields
    // that mean nothing for a kind cannot make two entries look different.
    switch (entry.kind) {
    case RecordKind::file: {
        char crc[16];
        wsprintfA(crc, "%08lX", entry.crc);
        return "file " + std::string(crc) + " " + std::to_string(entry.size) + " " + utf8OfAnsi(entry.path);
    }
    case RecordKind::folder:
        return "folder " + utf8OfAnsi(entry.path);
    case RecordKind::value:
        return std::string("value ") + (entry.hive == RecordHive::machine ? "HKLM " : "HKCU ") +
               std::to_string(entry.view) + " " + utf8OfAnsi(entry.path) + " | " + utf8OfAnsi(entry.valueName);
    }
    return "?";
}

std::vector<std::string> entriesOf(const InstallRecord &record)
{
    std::vector<std::string> lines;
    for (int i = 0; i < record.count; i++)
        lines.push_back(describe(record.entries[i]));
    return lines;
}

std::string formatted(const InstallRecord &record)
{
    // One byte more than the largest file leaves room for the NUL. A record that does not fit
    // returns a marker that no expected text equals, so the comparison fails with a readable
    // reason.
    std::vector<char> text(InstallRecord::fileSizeLimit + 1);
    size_t length = 0;
    if (!record.format(text.data(), text.size(), length))
        return "<does not fit>";
    EXPECT_EQ(strlen(text.data()), length);
    return std::string(text.data(), length);
}

void parse(InstallRecord &record, const std::string &text)
{
    // The length goes along, so a NUL inside the text reaches the parser instead of ending the
    // text there.
    record.parse(text.data(), text.size());
}

// The other tests choose their characters by the macro, so a build that runs under another code
// page than it was made for has to show here.
TEST(RECORD_SUITE, RunsUnderTheCodePageItIsBuiltFor)
{
#ifdef RECORD_SYSTEM_CODE_PAGE
    EXPECT_EQ(1252u, GetACP());
#else
    EXPECT_EQ((UINT)CP_UTF8, GetACP());
#endif
}

TEST(RECORD_SUITE, FormatsAHeaderAndOneLineAnEntry)
{
    // Entries are written in the order they were added. The checksum is padded to eight capital
    // hex digits, ABCD as 0000ABCD, the view is a plain number, and the last size is the largest
    // 64-bit one, written in full.
    InstallRecord record;
    ASSERT_TRUE(record.addFile("C:\\Plug-ins\\Tarnwick\\Glimmer.8bf", 0xABCDul, 12345));
    ASSERT_TRUE(record.addFolder("C:\\Plug-ins\\Tarnwick\\"));
    ASSERT_TRUE(record.addValue(RecordHive::user, 64, "Software\\Tarnwick\\Pallidor", "Portrait01"));
    ASSERT_TRUE(record.addValue(RecordHive::machine, 32, "Software\\Tarnwick\\Lorvane", "Bouquet16"));
    ASSERT_TRUE(record.addFile("\\\\server\\share\\Big.8tx", 0xFFFFFFFFul, 18446744073709551615ull));
    EXPECT_EQ(std::string(header) +
                  "file\t0000ABCD\t12345\tC:\\Plug-ins\\Tarnwick\\Glimmer.8bf\r\n"
                  "folder\tC:\\Plug-ins\\Tarnwick\\\r\n"
                  "value\tHKCU\t64\tSoftware\\Tarnwick\\Pallidor\tPortrait01\r\n"
                  "value\tHKLM\t32\tSoftware\\Tarnwick\\Lorvane\tBouquet16\r\n"
                  "file\tFFFFFFFF\t18446744073709551615\t\\\\server\\share\\Big.8tx\r\n",
              formatted(record));

    InstallRecord empty;
    EXPECT_EQ(header, formatted(empty));
}

// Every entry comes back from its text as it was, paths outside ASCII
// included; the text holds them in UTF-8 whatever the code page.
TEST(RECORD_SUITE, TextRoundTripKeepsEveryEntry)
{
    // Some literals are split after \x89 because a hex escape takes in the hex digits that follow:
    // without the split the d of diteur would be read as part of the escape.
    const struct {
        RecordKind kind;
        const char *path;  // UTF-8
        const char *valueName;
    } cases[] = {
        {RecordKind::file, "C:\\Program Files\\Adobe\\Plug-ins\\Tarnwick\\Glimmer.8bf", ""},
        {RecordKind::file, "C:\\Users\\root\\\xC3\x89" "diteur M\xC3\xBCller\\Tarnwick\\Caf\xC3\xA9 \xC3\x9F.8bf", ""},
        {RecordKind::folder, "C:\\Users\\root\\\xC3\x89" "diteur M\xC3\xBCller\\Tarnwick\\", ""},
        {RecordKind::value, "Software\\Tarnwick\\Pr\xC3\xA9r\xC3\xA9glages", "R\xC3\xA9glage01"},
        {RecordKind::value, "Software\\Tarnwick\\Pallidor", ""},  // the key's default value
#ifndef RECORD_SYSTEM_CODE_PAGE
        // Only the UTF-8 code page carries these.
        {RecordKind::file, "C:\\\xD0\xA4\xD0\xB8\xD0\xBB\xD1\x8C\xD1\x82\xD1\x80\xD1\x8B\\\xE7\x94\xBB\xE5\x83\x8F.8bf",
         ""},
        {RecordKind::folder, "D:\\\xF0\x9F\x8E\xA8 Kunst\\\xE7\x94\xBB\\", ""},
        {RecordKind::value, "Software\\Tarnwick\\\xE7\x94\xBB\xE5\x83\x8F", "\xD0\x9F\xD1\x80\xD0\xB5\xD1\x81\xD0\xB5\xD1\x82"},
#endif
    };
    InstallRecord record;
    std::string expectedText = header;
    int n = 0;
    for (auto &c : cases) {
        std::string path = ansi(c.path), name = ansi(c.valueName);
        ASSERT_EQ(std::string(c.path), utf8Of(wideOf(c.path)));  // the table's UTF-8 is whole
        n++;
        // n numbers the rows from 1 and supplies their data: the checksum is n times 0x1000, the
        // size is n, and for a value an odd n picks the user hive with view 64, an even one the
        // machine hive with view 32. The fourth row so becomes HKLM 32 and the fifth HKCU 64.
        unsigned long crc = 0x1000u * n;
        bool added = c.kind == RecordKind::file     ? record.addFile(path.c_str(), crc, (unsigned long long)n)
                     : c.kind == RecordKind::folder ? record.addFolder(path.c_str())
                                                    : record.addValue(n % 2 ? RecordHive::user : RecordHive::machine,
                                                                      n % 2 ? 64 : 32, path.c_str(), name.c_str());
        ASSERT_TRUE(added) << c.path;
        char crcText[16];
        wsprintfA(crcText, "%08lX", crc);
        // The expected line uses the table's UTF-8 path, not the converted one, so under 1252 it
        // checks that format turns the entry's bytes back into UTF-8.
        expectedText += c.kind == RecordKind::file ? std::string("file\t") + crcText + "\t" + std::to_string(n) +
                                                         "\t" + c.path
                        : c.kind == RecordKind::folder
                            ? std::string("folder\t") + c.path
                            : std::string("value\t") + (n % 2 ? "HKCU\t64\t" : "HKLM\t32\t") + c.path + "\t" +
                                  c.valueName;
        expectedText += "\r\n";
    }
    std::string text = formatted(record);
    EXPECT_EQ(expectedText, text);

    InstallRecord back;
    parse(back, text);
    EXPECT_EQ(entriesOf(record), entriesOf(back));
    ASSERT_EQ(record.count, back.count);
    for (int i = 0; i < record.count; i++) {
        EXPECT_STREQ(record.entries[i].path, back.entries[i].path) << i;
        EXPECT_STREQ(record.entries[i].valueName, back.entries[i].valueName) << i;
    }
}

#ifdef RECORD_SYSTEM_CODE_PAGE
// A character the code page lacks would name no file through the ANSI
// calls, and a best-fit look-alike another one: its line is passed over.
TEST(RECORD_SUITE, CharactersTheCodePageLacksAreNotRead)
{
    InstallRecord record;
    // A file's path, a folder's path and a value's name each hold characters outside 1252, so each
    // kind is refused once. The last folder uses only letters that 1252 has, and its two-byte
    // UTF-8 sequences become the single bytes C9 and E9.
    parse(record, std::string(header) + "file\t00000001\t1\tC:\\\xE7\x94\xBB\\a.8bf\r\n" +
                      "folder\tC:\\O\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\\\r\n" +
                      "value\tHKCU\t64\tSoftware\\T\t\xD0\x9F\r\n" + "folder\tC:\\\xC3\x89t\xC3\xA9\\\r\n");
    ASSERT_EQ(1, record.count);
    EXPECT_STREQ("C:\\\xC9t\xE9\\", record.entries[0].path);  // 1252 bytes in the entry
}
#endif

// Each bad line between two good ones is passed over; the good ones stay.
TEST(RECORD_SUITE, MalformedLinesArePassedOver)
{
    // 300 characters are too many for a path and for a value name. The row built with a length of
    // 27 needs that number because its literal holds a NUL: 17 characters before the path, 4 up to
    // the NUL, the NUL itself and 5 after it.
    const std::string longName(300, 'a');
    // The rows break the rules of the form. A checksum has exactly eight hex digits, and a size
    // has digits only. Paths must be absolute, which plug-ins\x.8bf, C:x.8bf and \x.8bf are not,
    // and a folder must be more than a drive's root. Words such as file and HKCU are matched by
    // case, a view of 064 is refused, and a key has no backslash at its start, at its end or
    // doubled. The text must be valid UTF-8, so broken and overlong sequences are refused.
    const std::string badLines[] = {
        "",
        "   ",
        "file",
        "file\t0000ABCD\t12",
        "file\t0000ABCD\t12\t",
        "file\t0000ABC\t12\tC:\\x.8bf",
        "file\t0000ABCDE\t12\tC:\\x.8bf",
        "file\t0000ABCG\t12\tC:\\x.8bf",
        "file\t 000ABCD\t12\tC:\\x.8bf",
        "file\t0000ABCD\t\tC:\\x.8bf",
        "file\t0000ABCD\t12a\tC:\\x.8bf",
        "file\t0000ABCD\t-1\tC:\\x.8bf",
        "file\t0000ABCD\t+1\tC:\\x.8bf",
        "file\t0000ABCD\t12345678901234567890\tC:\\x.8bf",
        "file\t0000ABCD\t12\tC:\\x.8bf\textra",
        "file\t0000ABCD\t12\tC:\\x.8bf\t",
        "file\t0000ABCD\t12\tplug-ins\\x.8bf",
        "file\t0000ABCD\t12\tC:x.8bf",
        "file\t0000ABCD\t12\t\\x.8bf",
        "file\t0000ABCD\t12\tC:\\a\rb.8bf",
        "file\t0000ABCD\t12\tC:\\" + longName,
        "file\t0000ABCD\t12\tC:\\" + std::string(5000, 'b'),
        "file\t0000ABCD\t12\tC:\\\xC3(.8bf",
        "file\t0000ABCD\t12\tC:\\\xFF.8bf",
        "file\t0000ABCD\t12\tC:\\\xC0\xAF.8bf",
        "file\t0000ABCD\t12\tC:\\\xED\xA0\x80.8bf",  // a surrogate in UTF-8
        std::string("file\t0000ABCD\t12\tC:\\a\0b.8bf", 27),
        "File\t0000ABCD\t12\tC:\\x.8bf",
        "files\t0000ABCD\t12\tC:\\x.8bf",
        " file\t0000ABCD\t12\tC:\\x.8bf",
        "file 0000ABCD 12 C:\\x.8bf",
        "folder",
        "folder\t",
        "folder\tC:\\",
        "folder\tC:",
        "folder\tTarnwick\\",
        "folder\tC:\\a\tb",
        "value\tHKCR\t64\tSoftware\\T\tN",
        "value\thkcu\t64\tSoftware\\T\tN",
        "value\tHKCU\t16\tSoftware\\T\tN",
        "value\tHKCU\t064\tSoftware\\T\tN",
        "value\tHKCU\t\tSoftware\\T\tN",
        "value\tHKCU\t64\t\tN",
        "value\tHKCU\t64\t\\Software\\T\tN",
        "value\tHKCU\t64\tSoftware\\\\T\tN",
        "value\tHKCU\t64\tSoftware\\T\\\tN",
        "value\tHKCU\t64\tSoftware\\T",
        "value\tHKCU\t64\tSoftware\\T\tN\tx",
        "value\tHKCU\t64\tSoftware\\T\t" + longName,
        "plug-in install record 1",
    };
    // If a bad line ended the parse or took the next line with it, the entry of this second text
    // would be lost.
    const std::string before = "file\t00000001\t1\tC:\\before.8bf";
    const std::string after = "value\tHKLM\t32\tSoftware\\T\tAfter";
    for (const std::string &bad : badLines) {
        InstallRecord record;
        parse(record, std::string(header) + before + "\r\n" + bad + "\r\n" + after + "\r\n");
        std::vector<std::string> expected = {"file 00000001 1 C:\\before.8bf", "value HKLM 32 Software\\T | After"};
        EXPECT_EQ(expected, entriesOf(record)) << "line: " << bad;
    }
}

TEST(RECORD_SUITE, OnlyTheHeaderOpensARecord)
{
    const std::string entry = "folder\tC:\\Made\\";
    // The first line has to match the header exactly: a closing space, another word or number, or
    // an empty line before it leaves the record empty. LF alone, a last line without an end and a
    // UTF-8 byte order mark in front are accepted.
    const struct {
        std::string text;
        int entries;
    } cases[] = {
        {"plug-in install record 1\r\n" + entry + "\r\n", 1},
        {"plug-in install record 1\n" + entry + "\n", 1},            // LF alone
        {"plug-in install record 1\r\n" + entry, 1},                 // no end to the last line
        {"\xEF\xBB\xBFplug-in install record 1\r\n" + entry, 1},    // an editor's byte order mark
        {"tarnwick-install-record 2\r\n" + entry + "\r\n", 0},
        {"Tarnwick-install-record 1\r\n" + entry + "\r\n", 0},
        {"plug-in install record 1 \r\n" + entry + "\r\n", 0},
        {"tarnwick-install-record\r\n" + entry + "\r\n", 0},
        {entry + "\r\n" + entry + "\r\n", 0},
        {"\r\nplug-in install record 1\r\n" + entry + "\r\n", 0},
        {"", 0},
    };
    for (auto &c : cases) {
        InstallRecord record;
        ASSERT_TRUE(record.addFolder("C:\\Earlier\\"));  // parse replaces it
        parse(record, c.text);
        EXPECT_EQ(c.entries, record.count) << c.text;
        if (record.count)
            EXPECT_STREQ("C:\\Made\\", record.entries[0].path);
    }
}

// A text that fills the limit exactly loads; one byte more is no record.
TEST(RECORD_SUITE, FileOverTheSizeLimitReadsAsEmpty)
{
    TempFolder folder("record");
    const std::string path = folder.sub("install.record");
    std::string text = std::string(header) + "folder\tC:\\Made\\\r\n";
    std::string line = std::string(1000, '#') + "\r\n";  // lines that are no entry
    // Whole lines of 1002 bytes are added while they fit. One shorter line then fills the rest:
    // with 500 bytes left it has 498 marks and the two bytes of its line end, which brings the
    // text to the limit exactly.
    while (text.size() + line.size() <= InstallRecord::fileSizeLimit)
        text += line;
    text += std::string(InstallRecord::fileSizeLimit - text.size() - 2, '#') + "\r\n";
    ASSERT_EQ((size_t)InstallRecord::fileSizeLimit, text.size());

    // The text holds a valid folder near its start, so a count of 0 for a single byte more shows
    // that the whole file is refused, not read up to the limit.
    const struct {
        std::string content;
        int entries;
    } cases[] = {{text, 1}, {text + "#", 0}, {text + text, 0}};
    for (auto &c : cases) {
        ASSERT_TRUE(writeWholeFile(path, c.content));
        InstallRecord record;
        ASSERT_TRUE(record.addFolder("C:\\Earlier\\"));
        record.load(path.c_str());
        EXPECT_EQ(c.entries, record.count) << c.content.size();
    }

    InstallRecord record;
    ASSERT_TRUE(record.addFolder("C:\\Earlier\\"));
    record.load(folder.sub("missing.record").c_str());
    EXPECT_EQ(0, record.count);
}

// Different numbers give different paths, so the entries do not replace one another while a table
// is filled.
std::string numberedPath(int n)
{
    return "C:\\Plug-ins\\Tarnwick\\Item" + std::to_string(n) + ".8bf";
}

TEST(RECORD_SUITE, CapacityBoundsTheTable)
{
    InstallRecord record;
    for (int n = 0; n < InstallRecord::capacity; n++)
        ASSERT_TRUE(record.addFile(numberedPath(n).c_str(), (unsigned long)n, 1)) << n;
    EXPECT_FALSE(record.addFile(numberedPath(InstallRecord::capacity).c_str(), 0, 1));
    EXPECT_FALSE(record.addFolder("C:\\Plug-ins\\"));
    EXPECT_FALSE(record.addValue(RecordHive::user, 64, "Software\\Tarnwick", "Value"));
    EXPECT_EQ(InstallRecord::capacity, record.count);
    // A full table still takes a new version of an entry it holds.
    EXPECT_TRUE(record.addFile(numberedPath(7).c_str(), 0x77, 2));
    EXPECT_EQ(InstallRecord::capacity, record.count);
    EXPECT_EQ(0x77ul, record.entries[7].crc);

    // Read from text, the lines past the capacity are dropped.
    std::string text = header;
    for (int n = 0; n < InstallRecord::capacity + 5; n++)
        text += "file\t00000000\t1\t" + numberedPath(n) + "\r\n";
    InstallRecord read;
    parse(read, text);
    ASSERT_EQ(InstallRecord::capacity, read.count);
    // The last slot holds the path numbered capacity - 1, so the first lines are the ones kept and
    // the five after them are dropped.
    EXPECT_STREQ(numberedPath(InstallRecord::capacity - 1).c_str(), read.entries[InstallRecord::capacity - 1].path);
}

// An entry of the same kind and place takes the old one's place.
TEST(RECORD_SUITE, SamePlaceReplacesTheEntry)
{
    // hive and view mean something for a value only; in the file and folder rows they are fillers
    // that are not passed on.
    struct Add {
        RecordKind kind;
        const char *path;  // UTF-8
        RecordHive hive;
        int view;
        const char *valueName;
    };
    const RecordHive user = RecordHive::user, machine = RecordHive::machine;
    const RecordKind file = RecordKind::file, folder = RecordKind::folder, value = RecordKind::value;
    // Places are compared without regard to case, accented letters included, and a folder is the
    // same with or without its closing backslash. The kind counts, so a file and a folder at one
    // path are two entries. A value is the same only when hive, view, key and name all agree; a
    // row that differs in one of them expects 2.
    const struct {
        Add first, second;
        int entries;
    } cases[] = {
        {{file, "C:\\P\\Tarnwick\\A.8bf", user, 0, ""}, {file, "c:\\p\\TARNWICK\\a.8BF", user, 0, ""}, 1},
        {{file, "C:\\P\\\xC3\x89" "diteur\\a.8bf", user, 0, ""}, {file, "C:\\P\\\xC3\xA9" "diteur\\a.8bf", user, 0, ""}, 1},
        {{file, "C:\\P\\A.8bf", user, 0, ""}, {file, "C:\\P\\B.8bf", user, 0, ""}, 2},
        {{folder, "C:\\P\\Made", user, 0, ""}, {folder, "c:\\p\\made\\", user, 0, ""}, 1},
        {{folder, "C:\\P\\Made\\", user, 0, ""}, {file, "C:\\P\\Made", user, 0, ""}, 2},
        {{value, "Software\\T\\Pallidor", user, 64, "Portrait01"}, {value, "SOFTWARE\\t\\pallidor", user, 64, "PORTRAIT01"}, 1},
        {{value, "Software\\T\\Pallidor", user, 64, "Portrait01"}, {value, "Software\\T\\Pallidor", user, 32, "Portrait01"}, 2},
        {{value, "Software\\T\\Pallidor", user, 64, "Portrait01"}, {value, "Software\\T\\Pallidor", machine, 64, "Portrait01"}, 2},
        {{value, "Software\\T\\Pallidor", user, 64, "Portrait01"}, {value, "Software\\T\\Pallidor", user, 64, "Portrait02"}, 2},
        {{value, "Software\\T\\Pallidor", user, 64, "Portrait01"}, {value, "Software\\T\\Lorvane", user, 64, "Portrait01"}, 2},
    };
    int n = 0;
    for (auto &c : cases) {
        InstallRecord record;
        n++;
        for (const Add *add : {&c.first, &c.second}) {
            std::string path = ansi(add->path), name = ansi(add->valueName);
            bool added = add->kind == file     ? record.addFile(path.c_str(), add == &c.first ? 1 : 2, 10)
                         : add->kind == folder ? record.addFolder(path.c_str())
                                               : record.addValue(add->hive, add->view, path.c_str(), name.c_str());
            ASSERT_TRUE(added) << n << ": " << add->path;
        }
        // With one entry the last slot is index 0 and holds the replacement; with two it is index
        // 1 and holds the addition. The checks below so serve both outcomes.
        ASSERT_EQ(c.entries, record.count) << n << ": " << c.second.path;
        // The later entry is the one kept, spelt as it was added.
        const RecordEntry &last = record.entries[record.count - 1];
        std::string expected = ansi(c.second.path);
        if (c.second.kind == folder && expected.back() != '\\')
            expected += '\\';
        EXPECT_STREQ(expected.c_str(), last.path) << n;
        if (c.second.kind == file)
            EXPECT_EQ(2ul, last.crc) << n;
    }
}

TEST(RECORD_SUITE, TextsThatDoNotFitAreRefused)
{
    InstallRecord record;
    // The drive and its backslash take 3 characters, so with a MAX_PATH of 260 the 256 letters
    // make 259, and the NUL takes the last place.
    const std::string longest = "C:\\" + std::string(MAX_PATH - 4, 'a');  // MAX_PATH - 1 characters
    EXPECT_TRUE(record.addFile(longest.c_str(), 1, 1));
    EXPECT_FALSE(record.addFile((longest + "a").c_str(), 1, 1));
    EXPECT_FALSE(record.addFile(("C:\\" + std::string(2 * filePathSize, 'a')).c_str(), 1, 1));
    EXPECT_FALSE(record.addFolder(longest.c_str()));  // its backslash makes it too long
    // Tab and line feed separate the fields and lines of the text form, so an entry holding one
    // could not be read back.
    EXPECT_FALSE(record.addFile("C:\\tab\there.8bf", 1, 1));
    EXPECT_FALSE(record.addFile("C:\\line\nbreak.8bf", 1, 1));
    EXPECT_FALSE(record.addFile("", 1, 1));
    EXPECT_FALSE(record.addFile("Tarnwick\\a.8bf", 1, 1));
    EXPECT_FALSE(record.addFolder("C:\\"));
    EXPECT_FALSE(record.addFolder("C:"));
    EXPECT_FALSE(record.addFolder(""));
    EXPECT_FALSE(record.addValue(RecordHive::user, 0, "Software\\T", "N"));
    EXPECT_FALSE(record.addValue(RecordHive::user, 65, "Software\\T", "N"));
    EXPECT_FALSE(record.addValue(RecordHive::user, 64, "", "N"));
    EXPECT_FALSE(record.addValue(RecordHive::user, 64, "Software\\T\\", "N"));
    EXPECT_FALSE(record.addValue(RecordHive::user, 64, "Software\\T", "tab\tname"));
    EXPECT_FALSE(record.addValue(RecordHive::user, 64, "Software\\T", std::string(256, 'n').c_str()));
    EXPECT_TRUE(record.addValue(RecordHive::user, 64, "Software\\T", std::string(255, 'n').c_str()));
    // Only the longest file path and the value name of 255 characters got in, so no refusal left a
    // half-made entry behind.
    EXPECT_EQ(2, record.count);
}

TEST(RECORD_SUITE, FormatNeedsRoomForTheWholeTextAndItsEnd)
{
    InstallRecord record;
    ASSERT_TRUE(record.addFolder("C:\\Made\\"));
    const std::string text = formatted(record);
    std::vector<char> buffer(text.size() + 1, 'x');
    size_t length = 99;
    // The capacity is one byte short: the characters would fit but not the NUL. length starts at
    // 99, so the 0 expected next has to come from format.
    EXPECT_FALSE(record.format(buffer.data(), text.size(), length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ('x', buffer[text.size()]);  // nothing written past the capacity
    EXPECT_TRUE(record.format(buffer.data(), buffer.size(), length));
    EXPECT_EQ(text, std::string(buffer.data(), length));
    EXPECT_FALSE(record.format(buffer.data(), 0, length));
}

TEST(RECORD_SUITE, RemoveAndFileBytes)
{
    InstallRecord record;
    ASSERT_TRUE(record.addFile("C:\\a.8bf", 1, 1000));
    ASSERT_TRUE(record.addFolder("C:\\Made\\"));
    ASSERT_TRUE(record.addFile("C:\\b.8bf", 2, 5000000000ull));
    ASSERT_TRUE(record.addValue(RecordHive::user, 64, "Software\\T", "N"));
    // 1000 + 5000000000 = 5000001000 is beyond 32 bits, so the sum has to be 64 bits wide. The
    // folder and the value add nothing to it.
    EXPECT_EQ(5000001000ull, record.fileBytes());
    record.remove(0);
    // An index below 0 or equal to the count is ignored. Removing index 0 before this moved the
    // later entries down one place and kept their order.
    record.remove(-1);
    record.remove(record.count);
    std::vector<std::string> expected = {"folder C:\\Made\\", "file 00000002 5000000000 C:\\b.8bf",
                                         "value HKCU 64 Software\\T | N"};
    EXPECT_EQ(expected, entriesOf(record));
    EXPECT_EQ(5000000000ull, record.fileBytes());
    record.clear();
    EXPECT_EQ(0, record.count);
    EXPECT_EQ(0ull, record.fileBytes());
}


TEST(RECORD_SUITE, SavedRecordLoadsBackAndReplacesTheOldOne)
{
    TempFolder folder("record");
    const std::string path = folder.sub(ansi("Caf\xC3\xA9 install.record"));
    InstallRecord record;
    ASSERT_TRUE(record.addFile(ansi("C:\\Plug-ins\\\xC3\x89" "diteur\\Glimmer.8bf").c_str(), 0xDEADBEEFul, 77));
    ASSERT_TRUE(record.addFolder("C:\\Plug-ins\\Tarnwick\\"));
    ASSERT_TRUE(record.addValue(RecordHive::machine, 32, "Software\\Tarnwick\\Pallidor", "Portrait12"));
    ASSERT_EQ(0ul, record.save(path.c_str()));
    std::string content;
    ASSERT_TRUE(readWholeFile(path, content));
    EXPECT_EQ(formatted(record), content);
    EXPECT_NE(std::string::npos, content.find("\\\xC3\x89" "diteur\\"));  // UTF-8 on disk

    InstallRecord loaded;
    loaded.load(path.c_str());
    EXPECT_EQ(entriesOf(record), entriesOf(loaded));

    // A smaller record takes its place whole, and no temporary file stays.
    record.remove(0);
    ASSERT_EQ(0ul, record.save(path.c_str()));
    // The new text is shorter than the old, so writing over the old file without cutting it would
    // leave a tail of old lines here.
    ASSERT_TRUE(readWholeFile(path, content));
    EXPECT_EQ(formatted(record), content);
    EXPECT_EQ(std::vector<std::string>{ansi("Caf\xC3\xA9 install.record")}, filesIn(folder.path()));
}

// The old record stays whole when the new one cannot take its place: a
// reader holds it, or the new one would not load back.
TEST(RECORD_SUITE, RecordThatCannotBeSavedLeavesTheOldOne)
{
    TempFolder folder("record");
    const std::string path = folder.sub("install.record");
    InstallRecord old;
    ASSERT_TRUE(old.addFolder("C:\\Old\\"));
    ASSERT_EQ(0ul, old.save(path.c_str()));
    const std::string oldText = formatted(old);

    InstallRecord big;
    // Long keys and names take the text of a full table over fileSizeLimit, though each entry is
    // accepted. Each name ends in its own number, so no value replaces another.
    const std::string key = "Software\\" + std::string(filePathSize - 20, 'k');
    for (int n = 0; n < InstallRecord::capacity; n++)
        ASSERT_TRUE(big.addValue(RecordHive::user, 64, key.c_str(), (std::string(250, 'v') + std::to_string(n)).c_str()));
    // load reads a file over the limit as empty, so putting this one in place would lose the old
    // entries; save refuses it and the old file keeps its text.
    EXPECT_EQ((unsigned long)ERROR_FILE_TOO_LARGE, big.save(path.c_str()));
    std::string content;
    ASSERT_TRUE(readWholeFile(path, content));
    EXPECT_EQ(oldText, content);

    // A share mode of 0 keeps others from opening or replacing the file while held is open. It is
    // closed before the text is read again, which it would block as well.
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    InstallRecord other;
    ASSERT_TRUE(other.addFolder("C:\\New\\"));
    EXPECT_NE(0ul, other.save(path.c_str()));
    CloseHandle(held);
    ASSERT_TRUE(readWholeFile(path, content));
    EXPECT_EQ(oldText, content);
    // A failed save must leave no temporary file either, whichever of the two reasons stopped it.
    EXPECT_EQ(std::vector<std::string>{"install.record"}, filesIn(folder.path()));
}

}  // namespace
