/*
 * Checks which folder the registered-application probe returns for a command line stored in the
 * registry. Each test writes values under HKEY_CURRENT_USER and passes the key path and subkey to
 * a fixture helper, which also checks the probe's handling of its output buffer and turns failure
 * into "(none)". Expected folders can then be compared as plain text.
 */
#include "discovery/application_probe.h"
#include "support/registry_fixture.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

// Registrations written under a key of the test's own, shaped like the
// system's App Paths and document-type keys.
class ApplicationProbe : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early.
    void TearDown() override { registry.removeAll(); }

    // The probe's result, or "(none)" when it failed; a failed probe must
    // leave the result text alone.
    std::string probe(const std::string &keyPath, const char *subkey)
    {
        char result[400];
        // With the filler in place, a folder written without its terminator runs on into other
        // characters and fails the comparison.
        memset(result, '#', sizeof result);
        // Ten bytes are the nine letters and their terminator.
        memcpy(result, "untouched", 10);
        char *found = probeRegisteredApplication(HKEY_CURRENT_USER, keyPath.c_str(), subkey, result, sizeof result);
        if (!found) {
            EXPECT_STREQ("untouched", result);
            return "(none)";
        }
        // This compares addresses, not text: on success the probe must return the caller's own
        // buffer.
        EXPECT_EQ(result, found);
        return found;
    }

    ScratchRegistry registry;
    // Evaluated again for each test, since the framework builds a new fixture object every time.
    std::string keyPath = "software\\" + uniqueKeyName("TwProbe") + "\\App Paths";
};

TEST_F(ApplicationProbe, CommandLinesGiveTheFolderBeforeTheirLastBackslash)
{
    struct Case { DWORD type; std::string bytes; const char *folder; } cases[] = {
        {REG_SZ, "\"C:\\Apps\\Editor\\editor.exe\" \"%1\"", "C:\\Apps\\Editor\\"},
        {REG_SZ, "C:\\Program Files\\Fw\\fireworks.exe", "C:\\Program Files\\Fw\\"},
        {REG_SZ, "  D:\\Tools\\t.exe", "D:\\Tools\\"},
        // An argument holding a backslash wins over the program's folder.
        {REG_SZ, "C:\\Apps\\ed.exe /open C:\\Data\\x", "C:\\Apps\\ed.exe /open C:\\Data\\"},
        {REG_SZ, "\\\\server\\share\\ed.exe", "(none)"},
        {REG_SZ, "editor.exe", "(none)"},
        {REG_SZ, "\"editor.exe\" \"%1\"", "(none)"},
        {REG_SZ, "1:\\x\\y.exe", "(none)"},
        {REG_SZ, "", "(none)"},
        {REG_EXPAND_SZ, "C:\\Apps\\ed.exe", "(none)"},
        {REG_BINARY, "C:\\Apps\\ed.exe", "(none)"},
    };
    for (const Case &c : cases) {
        // The empty name selects the key's default value, which each case overwrites in the same
        // key.
        ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, keyPath + "\\editor.exe", "", c.bytes, c.type));
        EXPECT_EQ(c.folder, probe(keyPath, "editor.exe")) << c.bytes;
        // The key path may end with its backslash already.
        EXPECT_EQ(c.folder, probe(keyPath + "\\", "editor.exe")) << c.bytes;
    }
}

TEST_F(ApplicationProbe, CommandsAtTheEdgeOfTheRead)
{
    // The limit is 256 bytes, counting a stored terminator: 5 for the folder, 250 letters and the
    // NUL just fit, while one letter more makes 257 and fails.
    struct Case { std::string bytes; const char *folder; } cases[] = {
        {"C:\\A\\" + std::string(250, 'b') + '\0', "C:\\A\\"},
        {"C:\\A\\" + std::string(251, 'b'), "C:\\A\\"},  // 256 bytes, no NUL
        {"C:\\A\\" + std::string(251, 'b') + '\0', "(none)"},
        {"C:\\A\\" + std::string(4000, 'b') + '\0', "(none)"},
        {"\"" + std::string(255, '\\'), "(none)"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(registry.setBytes(HKEY_CURRENT_USER, keyPath + "\\editor.exe", "", REG_SZ, c.bytes));
        EXPECT_EQ(c.folder, probe(keyPath, "editor.exe")) << c.bytes.size();
    }
}

TEST_F(ApplicationProbe, MissingRegistrationFails)
{
    EXPECT_EQ("(none)", probe(keyPath, "editor.exe"));
    // The key now exists but has only a named value, which must not stand in for the default one.
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, keyPath + "\\editor.exe", "Path", "C:\\Apps\\"));
    EXPECT_EQ("(none)", probe(keyPath, "editor.exe"));
}

TEST_F(ApplicationProbe, ShellOpenCommandOfADocumentType)
{
    std::string types = "software\\" + uniqueKeyName("TwTypes");
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, types + "\\PI3.Image\\shell\\open\\command", "",
                                   "\"C:\\Imaging\\iedit.exe\" \"%1\""));
    // The subkey may span several levels.
    EXPECT_EQ("C:\\Imaging\\", probe(types + "\\PI3.Image", "shell\\open\\command"));
}
