// The real installer, started as a user would, driven from this process.
#include "resources/resource_ids.h"
#include "support/installer_driver.h"
#include <gtest/gtest.h>

namespace {

TEST(SetupProgram, BrowsedFolderReceivesThePayload)
{
    std::string exe = setupExePath();
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(exe));
    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ("******** BROWSE ********", entries.back());

    // The folder browser's OK gives the desktop, the one folder it offers
    // without real input.
    std::string folder = installer.browseToDesktop();
    ASSERT_TRUE(folderExists(folder)) << folder;
    ASSERT_EQ('\\', folder.back());
    EXPECT_EQ("******** BROWSE ********", installer.chooserEntries().back());

    const char *const files[][2] = {
        {"GLIMMEROCK__DEMO.8BF", "GlimmerockDemo.8bf"},
        {"TEXTURES03.8TX", "Textures03.8tx"},
        {"TEXTURES04.8TX", "Textures04.8tx"},
    };
    for (auto &file : files)
        DeleteFileA((folder + file[1]).c_str());

    ASSERT_TRUE(installer.installAndWaitFinished());

    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    const size_t sizes[] = {2891776, 363133, 900156};
    for (int i = 0; i < 3; i++) {
        std::string expected = resourceBytes(image, files[i][0], MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE));
        EXPECT_EQ(sizes[i], expected.size()) << files[i][0];
        std::string written;
        EXPECT_TRUE(readWholeFile(folder + files[i][1], written)) << files[i][1];
        EXPECT_TRUE(written == expected) << files[i][1] << ": " << written.size() << " bytes";
        DeleteFileA((folder + files[i][1]).c_str());
    }
    FreeLibrary(image);

    EXPECT_EQ(0u, installer.closeAndWait(IDOK));  // finished: IDOK closes
}

struct WindowsOf {
    DWORD processId;
    int count;
};

BOOL CALLBACK countWindows(HWND window, LPARAM param)
{
    WindowsOf &of = *(WindowsOf *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == of.processId && IsWindowVisible(window))
        of.count++;
    return TRUE;
}

TEST(SetupProgram, SecondInstanceLeavesQuietly)
{
    InstallerDriver first;
    ASSERT_TRUE(first.start(setupExePath()));
    StartedProgram second;
    ASSERT_TRUE(startProgram(second, setupExePath()));
    EXPECT_EQ(0u, second.waitExit(30000));
    WindowsOf of = {second.info.dwProcessId, 0};
    EnumWindows(countWindows, (LPARAM)&of);
    EXPECT_EQ(0, of.count);
    EXPECT_TRUE(IsWindowVisible(first.window()));  // the first one is untouched
    EXPECT_EQ(0u, first.closeAndWait());
}

} // namespace
