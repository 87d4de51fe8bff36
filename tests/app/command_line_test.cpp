/*
 * Runs the installer's command line reader, parseCommandLine, and its component list splitter,
 * nextComponentName, against tables of literal lines. One table holds lines that must be taken,
 * with the value of every field afterwards; the other holds lines that must be refused, with the
 * argument that must be named. Further tests cover values too long for their fields, a result
 * object used for several reads, and the splitting of a /COMPONENTS value. Lines and values are
 * compared as bytes, so the lengths in the boundary cases count bytes and the closing NUL.
 */
#include "app/command_line.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// What a command line that is taken must give; null texts are switches not given.
struct Accepted {
    const char *what;
    std::string line;
    // The last of /SILENT, /VERYSILENT and /S on the line decides this; /S gives the same value as
    // /VERYSILENT.
    CommandLine::Quiet quiet;
    // Expected true for /SUPPRESSMSGBOXES, but also in each case with a quiet switch: quiet
    // implies no message boxes.
    bool suppressMessageBoxes;
    bool help;
    bool allFolders;
    // Points at a literal or at a string local to the test, so that string must outlive the table.
    // The same holds for the three texts below.
    const char *folder;
    const char *components;
    const char *log;
    const char *cleanup;
    // 0 where no /PID is expected; the range taken is 1 to 4294967295.
    unsigned long cleanupProcess;
};

// Checks a field together with its flag: a null `expected` requires the flag to be false and also
// the field to be empty, so that no text is left behind in a switch that was not given.
void expectText(const char *expected, bool given, const char *field, const char *name)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(expected != nullptr, given);
    EXPECT_STREQ(expected ? expected : "", field);
}

// Every case checks all fields, not just those its switches set, so a switch that disturbs a
// neighbouring field is noticed as well.
TEST(CommandLine, TakesTheSwitchesAndTheirValues)
{
    const CommandLine::Quiet none = CommandLine::interactive, silent = CommandLine::silent,
                             verySilent = CommandLine::verySilent;
    // Three bytes of "C:\" and capacity - 4 of filler make capacity - 1 bytes, which leaves
    // exactly the one needed for the NUL.
    const std::string maxPath = "C:\\" + std::string(pathCapacity() - 4, 'p');  // fills the field to its NUL
    // sizeof does not evaluate its operand, so no CommandLine is built here; it only gives the
    // size of the array.
    const std::string maxComponents(sizeof CommandLine().components - 1, 'c');
    const Accepted cases[] = {
        {"the program alone", "setup.exe", none, false, false, false, nullptr, nullptr, nullptr, nullptr, 0},
        {"nothing at all", "", none, false, false, false, nullptr, nullptr, nullptr, nullptr, 0},
        {"trailing spaces", "setup.exe /S   ", verySilent, true, false, false, nullptr, nullptr, nullptr, nullptr, 0},
        {"tabs between and after", "setup.exe\t/SILENT\t\t/DIR=C:\\x\t", silent, true, false, false, "C:\\x",
         nullptr, nullptr, nullptr, 0},
        {"a quoted program name with spaces", "\"C:\\Users\\Ann Lee\\Downloads\\Tarnwick Setup.exe\" /VERYSILENT",
         verySilent, true, false, false, nullptr, nullptr, nullptr, nullptr, 0},
        {"a quoted program name alone", "\"C:\\Users\\Ann Lee\\Tarnwick Setup.exe\"", none, false, false, false,
         nullptr, nullptr, nullptr, nullptr, 0},
        {"a switch right after the quoted name", "\"C:\\a b\\setup.exe\"/S", verySilent, true, false, false,
         nullptr, nullptr, nullptr, nullptr, 0},
        {"/SUPPRESSMSGBOXES alone", "setup.exe /SUPPRESSMSGBOXES", none, true, false, false, nullptr, nullptr,
         nullptr, nullptr, 0},
        {"/? and /ALLFOLDERS", "setup.exe /? /ALLFOLDERS", none, false, true, true, nullptr, nullptr, nullptr,
         nullptr, 0},
        {"/HELP", "setup.exe /HELP", none, false, true, false, nullptr, nullptr, nullptr, nullptr, 0},
        {"mixed case, the value's own kept", "setup.exe /sIlEnT /Dir=C:\\Mixed\\Case /allfolders", silent, true,
         false, true, "C:\\Mixed\\Case", nullptr, nullptr, nullptr, 0},
        {"a '-' prefix", "setup.exe -verysilent -dir=\"C:\\a b\" -?", verySilent, true, true, false, "C:\\a b",
         nullptr, nullptr, nullptr, 0},
        {"a quoted value with spaces", "setup.exe /DIR=\"C:\\Program Files\\Editor\\Plug-ins\"", none, false,
         false, false, "C:\\Program Files\\Editor\\Plug-ins", nullptr, nullptr, nullptr, 0},
        {"the whole switch quoted", "setup.exe \"/DIR=C:\\a b\" /S", verySilent, true, false, false, "C:\\a b",
         nullptr, nullptr, nullptr, 0},
        {"a folder's backslash before the closing quote", "setup.exe /DIR=\"C:\\x\\\" /SILENT", silent, true,
         false, false, "C:\\x\\", nullptr, nullptr, nullptr, 0},
        {"the same at the end of the line", "setup.exe /DIR=\"C:\\a b\\\"", none, false, false, false,
         "C:\\a b\\", nullptr, nullptr, nullptr, 0},
        {"a doubled backslash before the quote, as CommandLineToArgvW quotes",
         "setup.exe /DIR=\"C:\\a b\\\\\" /S", verySilent, true, false, false, "C:\\a b\\", nullptr, nullptr,
         nullptr, 0},
        {"an unquoted trailing backslash", "setup.exe /DIR=C:\\x\\ /S", verySilent, true, false, false, "C:\\x\\",
         nullptr, nullptr, nullptr, 0},
        {"a network folder's backslashes", "setup.exe /DIR=\"\\\\server\\share\\a b\"", none, false, false, false,
         "\\\\server\\share\\a b", nullptr, nullptr, nullptr, 0},
        {"quotes inside the value", "setup.exe /DIR=C:\\\"Program Files\"\\x", none, false, false, false,
         "C:\\Program Files\\x", nullptr, nullptr, nullptr, 0},
        {"a '=' in the value", "setup.exe /DIR=C:\\a=b", none, false, false, false, "C:\\a=b", nullptr, nullptr,
         nullptr, 0},
        {"non-ASCII folder names", "setup.exe /DIR=\"C:\\Programme\\Фильтры Элан\\\" /LOG=C:\\Users\\Łucja\\ログ.txt",
         none, false, false, false, "C:\\Programme\\Фильтры Элан\\", nullptr, "C:\\Users\\Łucja\\ログ.txt",
         nullptr, 0},
        {"components and a log", "setup.exe /COMPONENTS=\"Glimmerock, Sketches\" /LOG=\"C:\\Temp\\setup log.txt\"",
         none, false, false, false, nullptr, "Glimmerock, Sketches", "C:\\Temp\\setup log.txt", nullptr, 0},
        {"repeated switches: the last wins", "setup.exe /DIR=C:\\a /COMPONENTS=A /DIR=C:\\b /COMPONENTS=B",
         none, false, false, false, "C:\\b", "B", nullptr, nullptr, 0},
        {"the last quiet switch wins", "setup.exe /VERYSILENT /SILENT", silent, true, false, false, nullptr,
         nullptr, nullptr, nullptr, 0},
        {"and the other way", "setup.exe /SILENT /S", verySilent, true, false, false, nullptr, nullptr, nullptr,
         nullptr, 0},
        {"the uninstaller's cleanup",
         "\"C:\\Users\\a\\AppData\\Local\\Temp\\Tarnwick 1\\uninstall.exe\" "
         "/CLEANUP=\"C:\\Program Files\\Tarnwick\\\" /PID=4242",
         none, false, false, false, nullptr, nullptr, nullptr, "C:\\Program Files\\Tarnwick\\", 4242},
        {"the largest process id, leading zeros", "u.exe /CLEANUP=C:\\x -pid=004294967295", none, false, false,
         false, nullptr, nullptr, nullptr, "C:\\x", 4294967295ul},
        {"the last /PID wins", "u.exe /CLEANUP=C:\\x /PID=1 /PID=2", none, false, false, false, nullptr, nullptr,
         nullptr, "C:\\x", 2},
        {"a folder that fills its field", "setup.exe /DIR=" + maxPath, none, false, false, false, maxPath.c_str(),
         nullptr, nullptr, nullptr, 0},
        {"components that fill their field", "setup.exe /COMPONENTS=" + maxComponents, none, false, false, false,
         nullptr, maxComponents.c_str(), nullptr, nullptr, 0},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so that nothing expected here can come from the line before.
        CommandLine result;
        // A line refused by mistake ends the whole test here, as the fields of a refused line mean
        // nothing; the message shows which argument was refused.
        ASSERT_TRUE(parseCommandLine(c.line.c_str(), result)) << result.refused;
        EXPECT_STREQ("", result.refused);
        EXPECT_EQ(c.quiet, result.quiet);
        EXPECT_EQ(c.suppressMessageBoxes, result.suppressMessageBoxes);
        EXPECT_EQ(c.help, result.help);
        EXPECT_EQ(c.allFolders, result.allFolders);
        expectText(c.folder, result.folderGiven, result.folder, "folder");
        expectText(c.components, result.componentsGiven, result.components, "components");
        expectText(c.log, result.logGiven, result.log, "log");
        expectText(c.cleanup, result.cleanupGiven, result.cleanup, "cleanup");
        // Compared in every case, so a line without /PID must leave 0 here.
        EXPECT_EQ(c.cleanupProcess, result.cleanupProcess);
    }
}

// A line that must be refused, and the one argument the refusal must name.
struct Refused {
    const char *what;
    std::string line;
    // Quotes and letter case are kept as typed, so the user can find the argument in the line. It
    // is a std::string because the long cases compute it with substr.
    std::string refused;  // the argument as written, bounded
};

// The first argument that cannot be taken is the one named, and it ends the reading: after
// /Bogus=1, /Other is not mentioned.
TEST(CommandLine, RefusesWhatItCannotTakeAndNamesIt)
{
    // The prefix "/DIR=C:\" is 8 bytes, so the whole argument is 1,500 bytes long.
    const std::string longDir = "/DIR=C:\\" + std::string(1500 - 8, 'd');
    // The value is 3 + capacity - 3 bytes, as long as the field itself, so its NUL has no room.
    // With maxPath in the test above it marks both sides of the limit.
    const std::string overPath = "/DIR=C:\\" + std::string(pathCapacity() - 3, 'p');  // one byte past the field
    const std::string overLog = "/LOG=C:\\" + std::string(pathCapacity() - 3, 'l');
    // One byte more than the longest list taken above.
    const std::string overComponents = "/COMPONENTS=" + std::string(sizeof CommandLine().components, 'c');
    // What the refused field can show beside its NUL. A longer argument is expected cut to this
    // many bytes, while substr leaves a shorter one whole.
    const size_t refusedRoom = sizeof CommandLine().refused - 1;
    // A /PID counts only for the /CLEANUP before it: in /CLEANUP=C:\a /PID=1 /CLEANUP=C:\b the
    // second folder replaces the first and has no process id of its own, so it is the one named.
    // That check comes after all arguments are read, so an unknown switch later in the line is
    // named instead. An unquoted program name ends at its first blank, which turns the rest of
    // C:\Program Files\setup.exe into a bare argument.
    const Refused cases[] = {
        {"an unknown switch", "setup.exe /FOO", "/FOO"},
        {"the first refused is named", "setup.exe /SILENT /Bogus=1 /Other", "/Bogus=1"},
        {"no prefix match", "setup.exe /SILENTLY", "/SILENTLY"},
        {"two switches without a blank", "setup.exe /S/VERYSILENT", "/S/VERYSILENT"},
        {"a double dash", "setup.exe --silent", "--silent"},
        {"a prefix alone", "setup.exe / /S", "/"},
        {"a dash alone", "setup.exe -", "-"},
        {"a colon for the value", "setup.exe /DIR:C:\\x", "/DIR:C:\\x"},
        {"/DIR without a value", "setup.exe /DIR /S", "/DIR"},
        {"/DIR= empty", "setup.exe /DIR=", "/DIR="},
        {"/DIR= quoted empty", "setup.exe /DIR=\"\"", "/DIR=\"\""},
        {"/COMPONENTS without a value", "setup.exe /components", "/components"},
        {"/LOG= empty", "setup.exe -LOG=", "-LOG="},
        {"/CLEANUP= empty", "u.exe /CLEANUP= /PID=1", "/CLEANUP="},
        {"a value to /SILENT", "setup.exe /SILENT=1", "/SILENT=1"},
        {"an empty value to /S", "setup.exe /S=", "/S="},
        {"a value to /VERYSILENT", "setup.exe /VERYSILENT=yes", "/VERYSILENT=yes"},
        {"a value to /SUPPRESSMSGBOXES", "setup.exe /SUPPRESSMSGBOXES=0", "/SUPPRESSMSGBOXES=0"},
        {"a value to /HELP", "setup.exe /HELP=me", "/HELP=me"},
        {"a value to /?", "setup.exe /?=", "/?="},
        {"a value to /ALLFOLDERS", "setup.exe /ALLFOLDERS=1", "/ALLFOLDERS=1"},
        {"a bare argument", "setup.exe C:\\x", "C:\\x"},
        {"an unquoted folder with a space", "setup.exe /DIR=C:\\a b /S", "b"},
        {"a word after a quoted value", "setup.exe /DIR=\"C:\\a b\" extra", "extra"},
        {"an empty quoted argument", "setup.exe \"\"", "\"\""},
        {"an unknown quoted switch, with its quotes", "setup.exe \"/FOO=a b\"", "\"/FOO=a b\""},
        {"non-ASCII, as written", "setup.exe /ПАПКА=C:\\Фильтры", "/ПАПКА=C:\\Фильтры"},
        {"an unquoted program name with a space", "C:\\Program Files\\setup.exe /S", "Files\\setup.exe"},
        {"a 1,500-byte /DIR", "setup.exe " + longDir + " /S", longDir.substr(0, refusedRoom)},
        {"a /DIR one byte over its field", "setup.exe " + overPath, overPath.substr(0, refusedRoom)},
        {"a /LOG one byte over its field", "setup.exe " + overLog, overLog.substr(0, refusedRoom)},
        {"components over their field", "setup.exe " + overComponents, overComponents.substr(0, refusedRoom)},
        {"/PID without /CLEANUP", "u.exe /PID=12", "/PID=12"},
        {"/PID before /CLEANUP", "u.exe /PID=12 /CLEANUP=C:\\x", "/PID=12"},
        {"/CLEANUP without /PID", "u.exe /CLEANUP=\"C:\\a b\\\"", "/CLEANUP=\"C:\\a b\\\""},
        {"the winning /CLEANUP without /PID", "u.exe /CLEANUP=C:\\a /PID=1 /CLEANUP=C:\\b", "/CLEANUP=C:\\b"},
        {"/PID without a value", "u.exe /CLEANUP=C:\\x /PID", "/PID"},
        {"/PID= empty", "u.exe /CLEANUP=C:\\x /PID=", "/PID="},
        {"a process id with letters", "u.exe /CLEANUP=C:\\x /PID=12a", "/PID=12a"},
        {"a hexadecimal process id", "u.exe /CLEANUP=C:\\x /PID=0x10", "/PID=0x10"},
        {"a negative process id", "u.exe /CLEANUP=C:\\x /PID=-5", "/PID=-5"},
        {"a signed process id", "u.exe /CLEANUP=C:\\x /PID=+5", "/PID=+5"},
        {"a process id with a blank", "u.exe /CLEANUP=C:\\x \"/PID= 5\"", "\"/PID= 5\""},
        {"process id 0", "u.exe /CLEANUP=C:\\x /PID=0", "/PID=0"},
        {"a process id past 32 bits", "u.exe /CLEANUP=C:\\x /PID=4294967296", "/PID=4294967296"},
        {"a refusal stops before the cleanup check", "u.exe /CLEANUP=C:\\x /FOO", "/FOO"},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.what);
        CommandLine result;
        EXPECT_FALSE(parseCommandLine(c.line.c_str(), result));
        EXPECT_EQ(c.refused, result.refused);
    }
}

// A path cut to fit would name a different folder or file, so a value that is too long must leave
// its field empty and its flag false.
TEST(CommandLine, AValueTooLongLeavesNoCutPath)
{
    // One byte past the field, and far past it.
    for (size_t length : {pathCapacity(), (size_t)1500}) {
        SCOPED_TRACE(length);
        // "C:\" is 3 bytes, so the path is exactly `length` bytes before its NUL.
        const std::string path = "C:\\" + std::string(length - 3, 'd');
        for (const char *name : {"DIR", "LOG", "CLEANUP"}) {
            SCOPED_TRACE(name);
            CommandLine result;
            // /PID=1 makes the CLEANUP line complete, so that only the length of its value is left
            // as a reason to refuse it.
            const std::string line = "setup.exe /" + std::string(name) + "=" + path + " /PID=1";
            ASSERT_FALSE(parseCommandLine(line.c_str(), result));
            EXPECT_FALSE(result.folderGiven || result.logGiven || result.cleanupGiven);
            EXPECT_STREQ("", result.folder);
            EXPECT_STREQ("", result.log);
            EXPECT_STREQ("", result.cleanup);
        }
    }
}

// One object is read into three times: a full line, a refused one, and one with only /LOG. Neither
// the switches of the first nor the refused text of the second may show in the third.
TEST(CommandLine, EachReadStartsFromNothing)
{
    CommandLine result;
    ASSERT_TRUE(parseCommandLine("setup.exe /S /DIR=C:\\a /HELP", result));
    ASSERT_FALSE(parseCommandLine("setup.exe /FOO", result));
    ASSERT_TRUE(parseCommandLine("setup.exe /LOG=C:\\l.txt", result));
    EXPECT_EQ(CommandLine::interactive, result.quiet);
    EXPECT_FALSE(result.suppressMessageBoxes);
    EXPECT_FALSE(result.help);
    EXPECT_FALSE(result.folderGiven);
    EXPECT_STREQ("", result.folder);
    // The /FOO named by the second read must be gone once a line is taken.
    EXPECT_STREQ("", result.refused);
    EXPECT_STREQ("C:\\l.txt", result.log);
}

// Collects the names as a caller would, by handing each returned position back in until null
// comes. The position after the last name must therefore not be null, or the loop would end before
// adding that name.
std::vector<std::string> componentNames(const char *list, size_t capacity)
{
    std::vector<std::string> names;
    // `capacity` counts the NUL: the room handed to nextComponentName is the same as the room that
    // exists.
    std::vector<char> name(capacity);
    const char *p = list;
    while ((p = nextComponentName(p, name.data(), capacity)))
        names.push_back(name.data());
    // A vector of size 0 may have a null data(), which must not be compared as a string.
    EXPECT_STREQ("", capacity ? name.data() : "");  // the last call, which found none, leaves it empty
    return names;
}

TEST(CommandLine, ComponentNamesTrimmedAndEmptyOnesSkipped)
{
    using Names = std::vector<std::string>;
    // Blanks and tabs go only from the ends of a name, so "Sketches presets" keeps its inner
    // blank. With room for 8, "Glimmerock" becomes the 7 bytes "Glimmer" and a NUL; the "ock" left
    // over is dropped and does not come back as a name of its own.
    const struct {
        const char *list;
        size_t capacity;
        Names names;
    } cases[] = {
        {"Glimmerock", 64, {"Glimmerock"}},
        {"Glimmerock,Sketches", 64, {"Glimmerock", "Sketches"}},
        {"  Glimmerock ,\tSketches\t", 64, {"Glimmerock", "Sketches"}},
        {",,Glimmerock,, ,Sketches,", 64, {"Glimmerock", "Sketches"}},
        {"Sketches presets, Glimmerock Pro", 64, {"Sketches presets", "Glimmerock Pro"}},
        {"Фильтр Элан,Sketches", 64, {"Фильтр Элан", "Sketches"}},
        {"Glimmerock,Sketches", 8, {"Glimmer", "Sketche"}},  // cut to the room given
        {"", 64, {}},
        {" , ,\t,", 64, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(c.names, componentNames(c.list, c.capacity));
    }
    // Filled beforehand, so that the empty text below proves the call cleared it even for a null
    // list.
    char name[8] = "x";
    EXPECT_EQ(nullptr, nextComponentName(nullptr, name, sizeof name));
    EXPECT_STREQ("", name);
}

// Joins the two halves: the quotes hold the list together as one argument despite its blanks, and
// the splitter then trims the names and skips the entry that is only a blank.
TEST(CommandLine, ComponentNamesReadFromAParsedLine)
{
    CommandLine result;
    ASSERT_TRUE(parseCommandLine("setup.exe /COMPONENTS=\" Glimmerock , ,Sketches \"", result));
    EXPECT_EQ((std::vector<std::string>{"Glimmerock", "Sketches"}), componentNames(result.components, 64));
}

} // namespace
