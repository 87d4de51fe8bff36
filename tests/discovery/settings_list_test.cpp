// The readers of editors' settings files: the folders each format lists,
// and nothing but well-formed items from a damaged or hostile file.
#include "discovery/settings_list.h"
#include "hostile_files.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

typedef std::vector<std::string> Folders;

void collect(void *context, const char *text, size_t length)
{
    ((Folders *)context)->push_back(std::string(text, length));
}

Folders read(SettingsFormat format, const std::string &text, const char *name)
{
    Folders found;
    readSettingsText(format, text.data(), text.size(), name, {collect, &found});
    return found;
}

struct Case {
    const char *what;
    const char *text;
    Folders expected;
};

TEST(SettingsList, XmlItemsOfTheNamedElement)
{
    const Case cases[] = {
        {"a serialised set of strings, with namespace prefixes and entities",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
         "<PSFilterPdnSettings xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
         "  <SearchDirectories xmlns:d2p1=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">\r\n"
         "    <d2p1:string>C:\\Filters</d2p1:string>\r\n"
         "    <d2p1:string>D:\\Tom &amp; Jerry\\8bf</d2p1:string>\r\n"
         "  </SearchDirectories>\r\n"
         "  <SearchSubdirectories>true</SearchSubdirectories>\r\n"
         "</PSFilterPdnSettings>",
         {"C:\\Filters", "D:\\Tom & Jerry\\8bf"}},
        {"items of another name, UTF-8 and character references",
         "<Prefs><Directories><Path>C:\\Müller</Path><Path>C:\\&#x65E5;&#26412;</Path></Directories></Prefs>",
         {"C:\\Müller", "C:\\日本"}},
        {"the element's own text when it holds no element",
         "<Prefs><Directories> C:\\Only </Directories></Prefs>", {"C:\\Only"}},
        {"the first element of the name only, and nothing of a nested one",
         "<a><Directories><x>C:\\One</x><y><z>C:\\Deep</z></y></Directories><Directories><x>C:\\Two</x>"
         "</Directories></a>",
         {"C:\\One"}},
        {"an element of a name that only begins like it",
         "<a><DirectoriesOld><x>C:\\Old</x></DirectoriesOld><Directories><x>C:\\New</x></Directories></a>",
         {"C:\\New"}},
        {"attributes that hold '>', a comment between items, empty items",
         "<Directories note=\"a > b\"><!-- <x>C:\\Commented</x> --><x>C:\\Kept</x><x/><x></x><x>  </x>"
         "</Directories>",
         {"C:\\Kept"}},
        {"an item with a comment or markup inside is no folder",
         "<Directories><x>C:\\A<!-- c --></x><x>C:\\B<![CDATA[x]]></x><x>C:\\C</x></Directories>", {"C:\\C"}},
        {"an unknown entity or a broken reference makes the item none",
         "<Directories><x>C:\\&nbsp;A</x><x>C:\\&#xD800;</x><x>C:\\&#;</x><x>C:\\&amp</x><x>C:\\Ok</x>"
         "</Directories>",
         {"C:\\Ok"}},
        {"a self-closing element lists nothing", "<a><Directories/><b><x>C:\\Not</x></b></a>", {}},
        {"a file cut off in an item keeps the items before",
         "<Directories><x>C:\\Whole</x><x>C:\\Cut", {"C:\\Whole"}},
        {"a file cut off in a tag", "<Directories><x>C:\\Whole</x><x attr=\"C:\\", {"C:\\Whole"}},
        {"no such element", "<a><b>C:\\B</b></a>", {}},
        {"not XML at all", "C:\\Folder\r\nD:\\Other", {}},
    };
    // The first file is the filter host's own; the others name their list
    // "Directories".
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, read(SettingsFormat::xmlItems, c.text,
                                   &c == &cases[0] ? "SearchDirectories" : "Directories"))
            << c.what;
}

TEST(SettingsList, GimprcSearchPath)
{
    const Case cases[] = {
        {"escaped backslashes, two folders",
         "# GIMP gimprc\n(plug-in-path \"C:\\\\x\")\n(pspi-path \"C:\\\\Program Files\\\\Filters;D:\\\\8bf\")\n",
         {"C:\\Program Files\\Filters", "D:\\8bf"}},
        {"indented, an escaped quote and octal bytes (UTF-8 of ü)",
         "  (pspi-path \"C:\\\\M\\303\\274ller;;C:\\\\Say \\\"hi\\\"\")\r\n", {"C:\\Müller", "C:\\Say \"hi\""}},
        {"a name that only begins like it", "(pspi-paths \"C:\\\\No\")\n(pspi-path \"C:\\\\Yes\")\n", {"C:\\Yes"}},
        {"an unended string gives nothing", "(pspi-path \"C:\\\\Open;D:\\\\More\n)\n", {}},
        {"a control character escape gives nothing", "(pspi-path \"C:\\\\A\\nB\")\n", {}},
        {"not quoted", "(pspi-path C:\\Folder)\n", {}},
        {"absent", "(theme \"Dark\")\n", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, read(SettingsFormat::gimprcSearchPath, c.text, "pspi-path")) << c.what;
}

// Hostile texts end quickly and give nothing they do not hold.
TEST(SettingsList, HostileTextsGiveNoFolder)
{
    std::string opened(200000, '<');
    std::string nested = "<Directories>";
    for (int i = 0; i < 20000; i++)
        nested += "<x>";
    std::string longItem = "<Directories><x>C:\\" + std::string(5000, 'a') + "</x><x>C:\\Short</x></Directories>";
    std::string longLine = "(pspi-path \"C:\\\\" + std::string(100000, 'b') + "\")\n";
    std::string binary;
    for (int i = 0; i < 100000; i++)
        binary += (char)(i * 7919 % 251);
    EXPECT_EQ(Folders{}, read(SettingsFormat::xmlItems, opened, "Directories"));
    EXPECT_EQ(Folders{}, read(SettingsFormat::xmlItems, nested, "Directories"));
    EXPECT_EQ(Folders{"C:\\Short"}, read(SettingsFormat::xmlItems, longItem, "Directories"));
    EXPECT_EQ(Folders{}, read(SettingsFormat::gimprcSearchPath, longLine, "pspi-path"));
    EXPECT_EQ(Folders{}, read(SettingsFormat::xmlItems, binary, "Directories"));
    EXPECT_EQ(Folders{}, read(SettingsFormat::gimprcSearchPath, binary, "pspi-path"));
}

TEST(SettingsList, FilesAreReadAsUtf8UpToTheLimit)
{
    TempFolder folder("sl");
    std::vector<char> buffer(settingsFileLimit);
    struct FileCase {
        const char *what;
        std::string bytes;
        long expectedLength;  // -1: refused
        std::string expectedText;
    };
    std::string wide = std::string("\xFF\xFE", 2) + std::string("<\0x\0>\0\xFC\0", 8);
    const FileCase files[] = {
        {"plain UTF-8", "<x>C:\\A</x>", 11, "<x>C:\\A</x>"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF<x/>", 4, "<x/>"},
        {"UTF-16 with its mark", wide, 5, "<x>\xC3\xBC"},
        {"at the limit", std::string(settingsFileLimit, ' '), settingsFileLimit, std::string(settingsFileLimit, ' ')},
        {"over the limit", std::string(settingsFileLimit + 1, ' '), -1, ""},
    };
    for (const FileCase &file : files) {
        std::string path = folder.sub("settings.xml");
        ASSERT_TRUE(writeWholeFile(path, file.bytes));
        long length = loadSettingsFile(path.c_str(), buffer.data());
        ASSERT_EQ(file.expectedLength, length) << file.what;
        if (length >= 0)
            EXPECT_EQ(file.expectedText, std::string(buffer.data(), (size_t)length)) << file.what;
    }
    EXPECT_EQ(-1, loadSettingsFile(folder.sub("missing.xml").c_str(), buffer.data()));
    EXPECT_EQ(-1, loadSettingsFile(folder.path().c_str(), buffer.data()));  // a folder
}

// XML holds no NUL: an item with one, raw or referred to, is malformed and
// no folder, wherever the NUL stands; the items beside it are kept.
TEST(SettingsList, XmlItemWithANulIsNone)
{
    const std::string nul(1, '\0');
    struct NulCase {
        const char *what;
        std::string item;
    } cases[] = {
        {"a raw NUL", "C:\\Windows" + nul + "\\..\\.."},
        {"a raw NUL first", nul + "C:\\Windows"},
        {"a raw NUL last", "C:\\Windows" + nul},
        {"&#0;", "C:\\Windows&#0;\\..\\.."},
        {"&#x0;", "C:\\Windows&#x0;\\..\\.."},
        {"&#x0000;", "C:\\Windows&#x0000;"},
        {"&#00;", "C:\\Windows&#00;"},
    };
    for (const NulCase &c : cases) {
        std::string list = "<Directories><x>C:\\Before</x><x>" + c.item + "</x><x>C:\\After</x></Directories>";
        EXPECT_EQ((Folders{"C:\\Before", "C:\\After"}), read(SettingsFormat::xmlItems, list, "Directories"))
            << c.what;
        // The element's own text, when it is the only item.
        EXPECT_EQ(Folders{}, read(SettingsFormat::xmlItems, "<Directories>" + c.item + "</Directories>", "Directories"))
            << c.what;
    }
    // The same list in UTF-16, a NUL unit in the item, read from a file.
    TempFolder folder("sn");
    std::string text = "<Directories><x>C:\\Windows" + nul + "\\..</x><x>C:\\Kept</x></Directories>";
    std::string wide = "\xFF\xFE";
    for (char c : text)
        wide += std::string(1, c) + nul;
    ASSERT_TRUE(writeWholeFile(folder.sub("wide.xml"), wide));
    std::vector<char> buffer(settingsFileLimit);
    long length = loadSettingsFile(folder.sub("wide.xml").c_str(), buffer.data());
    ASSERT_EQ((long)text.size(), length);
    EXPECT_EQ(Folders{"C:\\Kept"}, read(SettingsFormat::xmlItems, std::string(buffer.data(), (size_t)length),
                                         "Directories"));
}

// The one loader of every settings file: a file of at most the limit, read
// whole; nothing from what is no regular file or is larger. The time of
// each refusal is printed beside a clean file's.
TEST(SettingsList, BoundedLoaderReadsOnlyRegularFilesUpToTheLimit)
{
    TempFolder folder("sb");
    const std::string zero = unreadableFile("zero-link"), fifo = unreadableFile("fifo");
    ASSERT_TRUE(opensAsNoDiskFile(zero)) << zero;
    ASSERT_TRUE(opensAsNoDiskFile(fifo)) << fifo;
    const std::string clean = folder.sub("clean.xml"), empty = folder.sub("empty.xml"),
                      atLimit = folder.sub("limit.xml"), overLimit = folder.sub("over.xml"),
                      gigabyte = folder.sub("gigabyte.xml");
    const size_t limit = 4096;
    ASSERT_TRUE(writeWholeFile(clean, "<x>C:\\A</x>"));
    ASSERT_TRUE(writeWholeFile(empty, ""));
    ASSERT_TRUE(writeSparseFile(atLimit, limit, limit - 1, "z"));
    ASSERT_TRUE(writeSparseFile(overLimit, limit + 1, 0, "<"));
    ASSERT_TRUE(writeSparseFile(gigabyte, 1LL << 30, 0, "<x>C:\\A</x>"));
    struct LoadCase {
        const char *what;
        std::string path;
        bool loaded;
        size_t length;
    } cases[] = {
        {"a clean file", clean, true, 11},
        {"an empty file", empty, true, 0},
        {"exactly the limit", atLimit, true, limit},
        {"one byte over the limit", overLimit, false, 0},
        {"1 GB, sparse", gigabyte, false, 0},
        {"a link to /dev/zero", zero, false, 0},
        {"a FIFO", fifo, false, 0},
        {"a folder", folder.path(), false, 0},
        {"a missing file", folder.sub("missing.xml"), false, 0},
    };
    for (const LoadCase &c : cases) {
        size_t length = 12345;
        char *bytes = nullptr;
        timedCall(c.what, [&] { bytes = loadBoundedFile(c.path.c_str(), limit, length); });
        EXPECT_EQ(c.loaded, bytes != nullptr) << c.what;
        if (bytes) {
            EXPECT_EQ(c.length, length) << c.what;
            if (c.length == limit)
                EXPECT_EQ('z', bytes[limit - 1]) << c.what;
        }
        delete[] bytes;
    }
    // The settings readers' own limit, through the same loader.
    std::vector<char> buffer(settingsFileLimit);
    for (const std::string &path : {zero, fifo, gigabyte})
        EXPECT_EQ(-1, loadSettingsFile(path.c_str(), buffer.data())) << path;
}

} // namespace
