/*
 * Checks how a proposed folder path is shown with the letter case stored on disk. The first two
 * tests feed fixed texts to storedNameFits, which compares one name, and to spelledFolderText,
 * which merges a canonical path with a stored spelling. The fixture's tests use real folders in
 * mixed case: spellAsStored rewrites a path in place, and CandidateList entries are checked
 * through shownPath. The stored case changes only what is shown; folderPath keeps the canonical
 * text.
 */
#include "base/image_width.h"
#include "discovery/candidate_list.h"
#include "discovery/stored_spelling.h"
#include "discovery_test_paths.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

TEST(StoredSpelling, ANameTakesThePlaceOfOneOnlyInAnotherCase)
{
    // Equal length and equal letters apart from case decide a fit. Paint.NET2 begins with the
    // proposed name but is one character longer, and Pains has the same length but another last
    // letter, so both are refused.
    struct Case { const char *proposed; const char *stored; bool fits; } cases[] = {
        {"paint.net", "Paint.NET", true},
        {"Program Files (X86)", "Program Files (x86)", true},
        {"Filtros8Bf", "Filtros8bf", true},
        {"same", "same", true},
        {"PROGRA~1", "Program Files", false},  // a short name's long form
        {"Paint.Net", "Paint.NET2", false},
        {"Paint", "Pains", false},
        {"", "", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fits, storedNameFits(c.proposed, strlen(c.proposed), c.stored)) << c.proposed << " / " << c.stored;
}

TEST(StoredSpelling, TheEntryTakesTheStoredCaseOfTheExistingPartOnly)
{
    struct Case { const char *canonical; const char *spelled; size_t existing; const char *shown; bool agreed; } cases[] = {
        // Every component exists.
        {"C:\\Program Files (X86)\\Paint.Net\\", "C:\\Program Files (x86)\\Paint.NET", 32,
         "C:\\Program Files (x86)\\Paint.NET\\", true},
        // A host's default folder to be made: its missing tail as canonical.
        {"C:\\Program Files\\Paint.Net\\Effects\\", "C:\\Program Files\\paint.NET\\effects\\", 27,
         "C:\\Program Files\\paint.NET\\Effects\\", true},
        // The canonical text is cut back before the maker's folder.
        {"C:\\Filtros8Bf\\", "C:\\Filtros8bf\\TARNWICK\\", 23, "C:\\Filtros8bf\\", true},
        {"C:\\Foo\\", "C:\\Foo\\", 0, "C:\\Foo\\", true},
        // The drive letter keeps its capital, whatever the proposal's case.
        {"C:\\Program Files\\", "c:\\program files\\", 17, "C:\\program files\\", true},
        // Texts that do not line up leave the canonical one.
        {"C:\\Foo\\Bar\\", "C:\\Other\\Bar\\", 13, "C:\\Foo\\Bar\\", false},
        {"C:\\Foo\\Bar\\", "C:\\Fo", 6, "C:\\Foo\\Bar\\", false},
    };
    for (const Case &c : cases) {
        char field[pathFieldSize];
        EXPECT_EQ(c.agreed, spelledFolderText(field, sizeof field, c.canonical, c.spelled, c.existing)) << c.canonical;
        EXPECT_STREQ(c.shown, field) << c.canonical;
    }
    char small[8];
    EXPECT_FALSE(spelledFolderText(small, sizeof small, "C:\\Foo\\Bar\\", "C:\\Foo\\Bar\\", 11));
    EXPECT_LT(strlen(small), sizeof small);
}

// Real folders made in mixed case, proposed in other cases.
class StoredSpellingOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(makeFolders(base.sub("Program Files (x86)\\Paint.NET\\Effects")));
        ASSERT_TRUE(makeFolders(base.sub("Filtros8bf\\iGrafx")));
    }
    // Windows does not remove a directory that is a process's current one, so the process steps
    // out before base is destroyed.
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }
    void propose(CandidateList &list, const std::string &text, const HostProposal *host = nullptr)
    {
        char field[pathFieldSize];
        ASSERT_LT(text.size(), sizeof field);
        memcpy(field, text.c_str(), text.size() + 1);
        list.add(field, sizeof field, noWidth, host);
    }
    TempFolder base{"sp"};
};

TEST_F(StoredSpellingOnDisk, EachExistingComponentIsRewrittenUpToTheFirstMissingOne)
{
    char text[pathFieldSize];
    std::string proposed = lowerCopy(base.sub("program files (x86)\\paint.net\\missing\\tail"));
    strcpy(text, proposed.c_str());
    size_t existing = spellAsStored(text, sizeof text);
    std::string expected = base.sub("Program Files (x86)\\Paint.NET\\");
    EXPECT_EQ(expected.size(), existing);
    // The base folder's own components are spelled as stored too: compare
    // our part, and the untouched tail.
    EXPECT_EQ(expected.substr(base.path().size()), std::string(text).substr(base.path().size(), expected.size() - base.path().size()));
    EXPECT_STREQ("missing\\tail", text + existing);
    strcpy(text, "Q:");
    EXPECT_EQ(0u, spellAsStored(text, sizeof text));
    // Used as a search pattern, Prog* would match Program Files (x86). It has to count as a name
    // that does not exist, so the result stops at the length of the base folder.
    std::string wildcard = base.sub("Prog*\\x");
    strcpy(text, wildcard.c_str());
    EXPECT_EQ(base.path().size(), spellAsStored(text, sizeof text));
}

TEST_F(StoredSpellingOnDisk, AnInstallerOfPlugInsShowsTheStoredSpellingAndListsAFolderOnce)
{
    // With no plug-in widths the entries show the canonical text, with widthSet32 the stored one.
    // Three proposals leave two entries, because the second differs from the first only in case
    // and in its closing backslash.
    struct Case { unsigned pluginWidths; std::string shownTail[2]; } cases[] = {
        {widthSet32, {"Program Files (x86)\\Paint.NET\\", "Filtros8bf\\iGrafx\\"}},
        {0, {"Program Files (X86)\\Paint.Net\\", "Filtros8Bf\\Igrafx\\"}},
    };
    for (const Case &c : cases) {
        CandidateList list;
        list.pluginWidths = c.pluginWidths;
        propose(list, base.sub("PROGRAM FILES (X86)\\PAINT.NET"));
        propose(list, lowerCopy(base.sub("program files (x86)\\paint.net\\")));  // the same folder
        propose(list, base.sub("Filtros8BF\\IGRAFX\\Tarnwick\\"));
        ASSERT_EQ(2, list.count()) << c.pluginWidths;
        for (int i = 0; i < 2; i++) {
            std::string shown = list.entries[i].shownPath();
            ASSERT_GT(shown.size(), base.path().size());
            EXPECT_EQ(c.shownTail[i], shown.substr(base.path().size())) << c.pluginWidths;
            // What is installed where, and the duplicate test, go by the canonical text.
            EXPECT_EQ(canonicalFolder(base.sub(c.shownTail[i])), list.entries[i].folderPath);
        }
    }
}

TEST_F(StoredSpellingOnDisk, AHostsFolderMadeOnInstallKeepsItsMissingTailCapitalised)
{
    CandidateList list;
    list.pluginWidths = widthSet32;
    HostProposal host = {"Paint.NET", true};
    // SetUp made Effects but not new filters, so Effects comes from the disk and the last
    // component gets its capitals from the canonical text.
    propose(list, lowerCopy(base.sub("program files (x86)\\paint.net\\effects\\new filters")), &host);
    ASSERT_EQ(1, list.count());
    std::string shown = list.entries[0].shownPath();
    EXPECT_EQ("Program Files (x86)\\Paint.NET\\Effects\\New Filters\\", shown.substr(base.path().size()));
}
