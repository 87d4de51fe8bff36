#include "base/image_width.h"
#include "base/text_field.h"
#include "discovery/candidate_list.h"
#include "discovery/host_footprint.h"
#include "discovery_test_paths.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>

// Admission of proposals against real folders under a temporary folder.
class Admission : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *folders[] = {
            "Photoshop 7.0\\Plug-Ins\\Tarnwick",
            "JASC",
            "iGrafx\\Plug-Ins",
            "iGrafx\\Tarnwick",
            "Plug\\Tarnwick iGrafx",
            "MyTarn\\Tarnish",
            "Tarnwick Plugins",
            "Foo\\Ba",
        };
        for (const char *folder : folders)
            ASSERT_TRUE(makeFolders(base.sub(folder)));
        ASSERT_TRUE(writeWholeFile(base.sub("JASC\\PSP.EXE"), "MZ"));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    // Proposes a copy of the text, in a field of the size the finders use.
    void propose(const std::string &text, int editorWidth = noWidth)
    {
        char field[400];
        ASSERT_LT(text.size(), sizeof field);
        memcpy(field, text.c_str(), text.size() + 1);
        list.add(field, editorWidth);
    }
    std::string canonical(const char *relative) const { return canonicalFolder(base.sub(relative)); }

    TempFolder base{"ad"};
    CandidateList list;
};

TEST_F(Admission, ProposalsBecomeCanonicalFolders)
{
    struct Case { std::string proposed; std::string path; int appendMakerFolder; } cases[] = {
        {lowerCopy(base.sub("photoshop 7.0\\plug-ins")), canonical("Photoshop 7.0\\Plug-Ins"), 1},
        {base.sub("Photoshop 7.0\\Plug-Ins\\Tarnwick\\"), canonical("Photoshop 7.0\\Plug-Ins"), 1},
        {base.sub("Photoshop 7.0\\Plug-Ins\\Tarnwick\\Missing"), canonical("Photoshop 7.0\\Plug-Ins"), 1},
        {base.sub("JASC\\PSP.EXE"), canonical("Jasc"), 1},
        {base.sub("iGrafx\\Plug-Ins"), canonical("Igrafx\\Plug-Ins"), 0},
        {base.sub("IGRAFX\\TARNWICK"), canonical("Igrafx"), 0},
        // "igrafx" counts only where it stands after the cut.
        {base.sub("Plug\\Tarnwick iGrafx"), canonical("Plug"), 1},
        // The first "tarn" does not follow a backslash: no cut at all.
        {base.sub("MyTarn\\Tarnish"), canonical("Mytarn\\Tarnish"), 1},
        {base.sub("Tarnwick Plugins"), canonicalFolder(base.path()), 1},
        {base.sub("Foo\\Bar"), canonical("Foo\\Ba"), 1},
    };
    for (const Case &c : cases) {
        list.reset();
        propose(c.proposed);
        ASSERT_EQ(1, list.count()) << c.proposed;
        EXPECT_STREQ(c.path.c_str(), list.entries[0].folderPath) << c.proposed;
        EXPECT_EQ(c.appendMakerFolder, list.entries[0].appendMakerFolder) << c.proposed;
    }
}

TEST_F(Admission, RejectsShortTextsAndMissingFolders)
{
    const std::string rejected[] = {
        "", "C", "C:", "C:\\", "C:\\\\", "abc", "   ",
        base.sub("Missing\\Deeper"),
        base.sub("Nope\\\\"),
    };
    for (const std::string &text : rejected)
        propose(text);
    EXPECT_EQ(0, list.count());
}

TEST_F(Admission, VariantsOfAListedFolderAreDuplicates)
{
    propose(base.sub("Photoshop 7.0\\Plug-Ins"));
    const std::string variants[] = {
        lowerCopy(base.sub("PHOTOSHOP 7.0\\PLUG-INS")),
        base.sub("Photoshop 7.0\\Plug-Ins\\"),
        base.sub("Photoshop 7.0\\Plug-Ins\\Tarnwick\\"),
        base.sub("photoshop 7.0\\plug-ins\\tarnwick"),
    };
    for (const std::string &variant : variants)
        propose(variant);
    propose(base.sub("iGrafx\\Plug-Ins"));
    propose(base.sub("IGRAFX\\plug-ins\\"));
    ASSERT_EQ(2, list.count());
    EXPECT_STREQ(canonical("Photoshop 7.0\\Plug-Ins").c_str(), list.entries[0].folderPath);
    EXPECT_EQ(1, list.entries[0].appendMakerFolder);
    EXPECT_EQ(0, list.entries[1].appendMakerFolder);
}

TEST_F(Admission, TheTwentyFirstFolderIsDropped)
{
    std::vector<std::string> expected;
    for (int n = 1; n <= 21; n++) {
        std::string folder = base.sub("f" + std::to_string(100 + n));
        ASSERT_TRUE(makeFolders(folder));
        expected.push_back(canonicalFolder(folder));
        propose(folder, width32);
    }
    expected.pop_back();
    EXPECT_EQ(expected, listedFolders(list));
    // A duplicate of a listed folder adds nothing either, but another
    // editor's width still reaches its entry.
    propose(base.sub("f101\\"), width64);
    EXPECT_EQ(expected, listedFolders(list));
    EXPECT_EQ(noWidth, list.entries[0].editorWidth);
}

// A folder proposed for editors of different widths (or one of unknown
// width) serves them all: its entry takes every image. A proposal the
// payload has no image for is refused and changes nothing.
TEST_F(Admission, FolderProposedForAnotherWidthServesBoth)
{
    struct Case {
        int first, then;  // the widths proposed
        unsigned pluginWidths;
        int listed;
    } cases[] = {
        {width32, width32, 0, width32},
        {width64, width32, 0, noWidth},
        {width32, width64, widthSet32 | widthSet64, noWidth},
        {width64, noWidth, widthSet64, noWidth},
        {noWidth, width32, 0, noWidth},
        {width64, width32, widthSet64, width64},
    };
    std::string folder = base.sub("Photoshop 7.0\\Plug-Ins");
    for (const Case &c : cases) {
        list.reset();
        list.pluginWidths = c.pluginWidths;
        propose(folder, c.first);
        propose(folder, c.then);
        ASSERT_EQ(1, list.count());
        EXPECT_EQ(c.listed, list.entries[0].editorWidth)
            << c.first << " then " << c.then << ", payload " << c.pluginWidths;
    }
}

TEST_F(Admission, ProposalWithoutNulStaysInItsField)
{
    struct {
        char field[400];
        char guard[8];
    } t;
    memset(&t, '#', sizeof t);
    memcpy(t.field, base.path().c_str(), base.path().size());
    list.add(t.field);
    EXPECT_EQ(std::string(8, '#'), std::string(t.guard, 8));
    // Ended inside the field and trimmed back to the folder before the '#'s.
    ASSERT_EQ(1, list.count());
    EXPECT_STREQ(canonicalFolder(base.path()).c_str(), list.entries[0].folderPath);
}

// A drive-relative text names whatever the current folder of the moment
// holds; only paths from a drive's root are admitted.
TEST_F(Admission, DriveRelativeAndUncTextsAreDropped)
{
    ASSERT_TRUE(makeFolders(base.sub("Jasc\\Plug-ins")));
    ASSERT_TRUE(SetCurrentDirectoryA(base.sub("Jasc").c_str()));
    std::string drive = base.path().substr(0, 2);
    for (const std::string &text : {drive + "Plug-ins", drive + "Plug-ins\\", std::string("Plug-ins"),
                                    std::string(".\\Plug-ins"), "\\\\?\\" + base.sub("Jasc")})
        propose(text);
    EXPECT_EQ(0, list.count()) << list.entries[0].folderPath;
}

TEST_F(Admission, DotSegmentsAreResolvedBeforeTheDuplicateTest)
{
    ASSERT_TRUE(makeFolders(base.sub("Good\\Plug-ins")));
    propose(base.sub("Good\\Plug-ins"));
    propose(base.sub("Good\\..\\Good\\Plug-ins"));
    propose(base.sub(".\\Good\\.\\Plug-ins\\."));
    propose(base.sub("Jasc\\..\\Good\\Plug-ins\\Missing"));
    EXPECT_EQ(std::vector<std::string>{canonical("Good\\Plug-ins")}, listedFolders(list));
}

// Windows drops the trailing dots and spaces of every path component, so
// these name one folder, listed once in its own spelling.
TEST_F(Admission, TrailingDotsAndSpacesNameTheSameFolder)
{
    ASSERT_TRUE(makeFolders(base.sub("Hosts\\Bar")));
    for (const char *spelling : {"Hosts\\Bar", "Hosts\\Bar.", "Hosts\\Bar. .", "Hosts\\Bar ", "Hosts\\Bar. .\\",
                                 "Hosts\\Bar..\\", "Hosts\\bar  ", "Hosts\\Bar\\Tarnwick. "})
        propose(base.sub(spelling));
    EXPECT_EQ(std::vector<std::string>{canonical("Hosts\\Bar")}, listedFolders(list));
}

// A host's default folder that does not exist yet is listed without the
// existence test: it is made in its Windows form, and is the same folder as
// the one found on disk.
TEST_F(Admission, HostsFoldersTakeTheFormWindowsGivesThem)
{
    ASSERT_TRUE(makeFolders(base.sub("Hosts\\Bar")));
    propose(base.sub("Hosts\\Bar"));
    const struct {
        const char *relative;
        bool missing;
    } proposals[] = {{"Hosts\\Bar. .", false}, {"Hosts\\Bar. ", true}, {"Hosts\\New. \\", true}, {"Hosts\\New", true}};
    for (auto &p : proposals) {
        char field[400];
        ASSERT_TRUE(textCopy(field, base.sub(p.relative).c_str()));
        HostProposal host = {"Host", p.missing};
        list.add(field, sizeof field, noWidth, &host);
    }
    EXPECT_EQ((std::vector<std::string>{canonical("Hosts\\Bar"), canonical("Hosts\\New")}), listedFolders(list));
    EXPECT_STREQ("Host", list.entries[0].hostLabel);
    EXPECT_FALSE(list.entries[0].createdOnInstall);
    EXPECT_TRUE(list.entries[1].createdOnInstall);
}

// A component of only dots (or dots and spaces) other than "." and ".."
// names no folder on Windows, though the folder before it exists: the text
// is never offered, neither as it is nor cut back to a folder that exists.
TEST_F(Admission, ComponentOfOnlyDotsNamesNoFolder)
{
    ASSERT_TRUE(makeFolders(base.sub("Filters\\A\\Plug-ins")));
    for (const char *relative : {"Filters\\A\\...\\", "Filters\\A\\...", "Filters\\A\\...\\Plug-ins",
                                 "Filters\\....\\A", "Filters\\A\\. .", "Filters\\A\\.. \\", "Filters\\A\\ \\Plug-ins"})
        propose(base.sub(relative));
    for (bool missing : {false, true}) {
        char field[400];
        ASSERT_TRUE(textCopy(field, base.sub("Filters\\A\\...\\").c_str()));
        HostProposal host = {"Host", missing};
        list.add(field, sizeof field, noWidth, &host);
    }
    EXPECT_EQ(0, list.count()) << list.entries[0].folderPath;
}

TEST_F(Admission, PathsToOrAboveTheDrivesRootAreDropped)
{
    std::string drive = base.path().substr(0, 3);
    std::string depth;  // enough ".." to climb above the root from the folder
    for (char c : base.path())
        if (c == '\\')
            depth += "..\\";
    for (const std::string &text : {base.sub(depth + "Windows"), base.sub("Jasc\\..\\" + depth),
                                    drive + "Missing\\..", drive + "Windows\\.."})
        propose(text);
    EXPECT_EQ(0, list.count()) << list.entries[0].folderPath;
}

TEST(ChooserFit, PathAndMakerFolderMustFitTheField)
{
    struct Case { size_t length; int appendMakerFolder; bool fits; } cases[] = {
        {390, 1, true},
        {391, 1, false},
        {391, 0, true},
        {399, 0, true},
    };
    for (const Case &c : cases) {
        std::string path = "C:\\" + std::string(c.length - 4, 'a') + "\\";
        EXPECT_EQ(c.fits, candidateFitsChooser(path.c_str(), c.appendMakerFolder)) << c.length;
    }
}

// The default maker's cut is at its first "tarn" after a backslash; another
// maker's only at the last folder named exactly as the maker, any case,
// so that names beginning like common folders cut nothing else.
TEST(MakerFolderCut, FollowsTheMakersName)
{
    struct Case {
        const char *maker, *text, *cut;
    } cases[] = {
        {"Tarnwick", "c:\\ps\\plug-ins\\tarnwick", "c:\\ps\\plug-ins\\"},
        {"Tarnwick", "c:\\ps\\plug-ins\\tarnish\\x", "c:\\ps\\plug-ins\\"},
        {"Tarnwick", "c:\\ps\\plug-ins\\quillmoss", "c:\\ps\\plug-ins\\quillmoss"},
        {"Quillmoss", "c:\\ps\\plug-ins\\quillmoss\\old", "c:\\ps\\plug-ins\\"},
        {"Quillmoss", "c:\\quillmoss\\plug-ins\\quillmoss", "c:\\quillmoss\\plug-ins\\"},
        {"Quillmoss", "c:\\ps\\plug-ins\\tarnwick", "c:\\ps\\plug-ins\\tarnwick"},
        {"Quillmoss", "c:\\ps\\myquill", "c:\\ps\\myquill"},
        {"Quillmoss", "c:\\ps\\quillmoss works\\x", "c:\\ps\\quillmoss works\\x"},
        {"Ox", "c:\\ps\\oxen", "c:\\ps\\oxen"},
        {"Ox", "c:\\ps\\OX\\", "c:\\ps\\"},
        {"Program", "c:\\program files\\adobe\\plug-ins", "c:\\program files\\adobe\\plug-ins"},
        {"Progressive Pixel", "c:\\program files (x86)\\adobe\\photoshop 7.0\\plug-ins",
         "c:\\program files (x86)\\adobe\\photoshop 7.0\\plug-ins"},
        {"Progressive Pixel", "c:\\ps\\plug-ins\\progressive pixel\\", "c:\\ps\\plug-ins\\"},
        {"Photo", "c:\\adobe\\photoshop 2024\\plug-ins", "c:\\adobe\\photoshop 2024\\plug-ins"},
        {"Adob", "c:\\program files\\adobe\\plug-ins", "c:\\program files\\adobe\\plug-ins"},
        {"Plug", "c:\\ps\\plug-ins", "c:\\ps\\plug-ins"},
        {"Ferncastle", "c:\\fernhost\\plug-ins", "c:\\fernhost\\plug-ins"},
    };
    for (const Case &c : cases) {
        char text[100];
        ASSERT_TRUE(textCopy(text, c.text));
        // The build gives the default maker its stem, another maker none.
        cutMakerFolder(text, c.maker, strcmp(c.maker, "Tarnwick") == 0 ? "tarn" : "");
        EXPECT_STREQ(c.cut, text) << c.maker << " " << c.text;
    }
}

TEST(HostAge, LabelsYearOrVersion)
{
    struct {
        const char *label;
        double age;
    } cases[] = {
        {"Photoshop 2025", 2025},     {"Photoshop 2026", 2026},       {"PaintShop Pro 2023", 2023},
        {"Affinity Photo 2", 2},      {"Photoshop 7.0", 7.0},         {"Photoshop Elements 2.10", 2.1},
        {"Paint.NET", -1},            {"Photoshop, all versions", -1}, {"", -1},
        {"Photoshop 102005", 102005}, {"Photoshop 1234567890", -1},   {"GIMP 2.10 with 2099", 2099},
    };
    for (auto &c : cases)
        EXPECT_DOUBLE_EQ(c.age, labelAge(c.label)) << c.label;
}

// The labels that version keys give order as their hosts' ages: a year
// after every version without one, and the name alone (a nonsense key)
// before all.
TEST(HostAge, LabelsOfVersionKeysOrderByYearThenVersion)
{
    struct Key {
        const char *vendor;
        const char *product;
        const char *key;
    };
    auto made = [](const Key &k) {
        char label[hostLabelSize];
        VersionYears years = productYears(k.vendor, strlen(k.vendor), k.product, strlen(k.product));
        EXPECT_TRUE(versionLabel(label, sizeof label, k.product, strlen(k.product), k.key, years));
        return std::string(label);
    };
    const Key ps7 = {"Adobe", "Photoshop", "7.0"}, ps2019 = {"Adobe", "Photoshop", "130.0"},
              ps2020 = {"Adobe", "Photoshop", "140.0"}, ps2025 = {"Adobe", "Photoshop", "190.0"},
              ps2026 = {"Adobe", "Photoshop", "200.0"}, ps2027 = {"Adobe", "Photoshop", "210.0"},
              nonsense = {"Adobe", "Photoshop", "9999999.0"}, elements2 = {"Adobe", "Photoshop Elements", "2.0"},
              psp9 = {"Corel", "Paint Shop Pro", "9"}, psp2020 = {"Corel", "PaintShop Pro", "22"},
              psp2023 = {"Corel", "PaintShop Pro", "2023"};
    const std::pair<Key, Key> olderNewer[] = {
        {ps7, ps2020},      {ps2019, ps2020},  {psp9, psp2020},   {ps2025, ps2026},   {ps2026, ps2027},
        {nonsense, ps7},    {elements2, ps7},  {psp2023, ps2026}, {nonsense, elements2},
    };
    for (const auto &pair : olderNewer)
        EXPECT_LT(labelAge(made(pair.first).c_str()), labelAge(made(pair.second).c_str()))
            << made(pair.first) << " before " << made(pair.second);

    // A 32-bit installer's list: its own view's Photoshop 7 first.
    CandidateList list;
    const std::string labels[] = {made(ps7), "", made(ps2025), made(ps2026), "Affinity", made(nonsense)};
    for (int i = 0; i < 6; i++) {
        strcpy(list.entries[i].folderPath, ("C:\\F" + std::to_string(i) + "\\").c_str());
        strcpy(list.entries[i].hostLabel, labels[i].c_str());
    }
    EXPECT_EQ("Photoshop 2026", labels[3]);
    EXPECT_EQ(3, newestHostCandidate(list));
}

TEST(HostAge, NewestLabelledHostIsPreferred)
{
    CandidateList list;
    const char *labels[] = {"", "Photoshop 2020", "Paint.NET", "Photoshop 2025", "Photoshop 2025", "Affinity Photo 2"};
    for (int i = 0; i < 6; i++) {
        strcpy(list.entries[i].folderPath, ("C:\\F" + std::to_string(i) + "\\").c_str());
        strcpy(list.entries[i].hostLabel, labels[i]);
    }
    EXPECT_EQ(3, newestHostCandidate(list));  // the first of equals
    CandidateList unlabelled;
    strcpy(unlabelled.entries[0].folderPath, "C:\\A\\");
    strcpy(unlabelled.entries[1].folderPath, "C:\\B\\");
    strcpy(unlabelled.entries[1].hostLabel, "Paint.NET");
    EXPECT_EQ(0, newestHostCandidate(unlabelled));
    EXPECT_EQ(-1, newestHostCandidate(CandidateList{}));
}
