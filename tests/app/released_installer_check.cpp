// Drives an installer that tools/release.sh built, as its customer would:
// browse to the desktop, install, and find each of the maker's files there
// byte for byte. What to expect comes from the environment:
//   RELEASED_EXE    the installer (a Unix path)
//   RELEASED_TITLE  its window's title
//   RELEASED_FILES  INSTALLED_NAME=UNIX_PATH pairs, separated by ';'
#include "support/installer_driver.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {

TEST(ReleasedInstaller, InstallsTheMakersFilesAsTheyAre)
{
    std::string exe = environmentText("RELEASED_EXE"), title = environmentText("RELEASED_TITLE");
    std::string files = environmentText("RELEASED_FILES");
    ASSERT_FALSE(exe.empty() || title.empty() || files.empty()) << "RELEASED_EXE, RELEASED_TITLE, RELEASED_FILES";

    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(exe), title.c_str())) << title;
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    std::vector<std::pair<std::string, std::string>> expected;
    std::istringstream pairs(files);
    for (std::string pair; std::getline(pairs, pair, ';');) {
        size_t equals = pair.find('=');
        ASSERT_NE(std::string::npos, equals) << pair;
        expected.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
        DeleteFileA((folder + expected.back().first).c_str());
    }
    ASSERT_TRUE(installer.installAndWaitFinished());
    for (const auto &file : expected) {
        std::string written, source;
        EXPECT_TRUE(readWholeFile(folder + file.first, written)) << file.first;
        ASSERT_TRUE(readWholeFile(windowsPathOf(file.second), source)) << file.second;
        EXPECT_TRUE(written == source) << file.first << ": " << written.size() << " bytes of " << source.size();
        DeleteFileA((folder + file.first).c_str());
    }
    EXPECT_EQ(0u, installer.closeAndWait(IDOK));
}

} // namespace
