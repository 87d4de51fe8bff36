// An installer built with a maker's own payload, one item of it a preset
// block: the file lands in the folder, the block in both hives.
#include "support/installer_driver.h"
#include <gtest/gtest.h>

namespace {

const char pallidor[] = "Software\\Tarnwick\\Pallidor";

void removePresetKeys()
{
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyA(hive, pallidor);
}

std::string binaryValue(HKEY hive, const char *name)
{
    char data[256];
    DWORD size = sizeof data, type = 0;
    if (RegGetValueA(hive, pallidor, name, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return "<none>";
    return std::string(data, size);
}

TEST(MakerPayload, FileAndPresetBlockAreInstalled)
{
    removePresetKeys();
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(MAKER_SETUP_EXE_PATH)));
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
    ASSERT_TRUE(installer.installAndWaitFinished());

    std::string content;
    EXPECT_TRUE(readWholeFile(folder + "GlimmerockPro.8bf", content));
    EXPECT_EQ(std::string(2000, 'A'), content);
    EXPECT_FALSE(fileExists(folder + "PresetsSketchesbin"));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(std::string(64, 'A'), binaryValue(hive, "Portrait01"));
        EXPECT_EQ(std::string(64, 'L'), binaryValue(hive, "Portrait12"));
    }
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
    removePresetKeys();
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
