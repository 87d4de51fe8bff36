// An installer built with a maker's own payload, one item of it a preset
// block: the file lands in the folder, the block in both hives; and one
// whose block is too short to install.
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

// Starts the installer with no preset values and no plug-in in the folder
// it browses to, the desktop.
void startOnDesktop(InstallerDriver &installer, const char *exe, std::string &folder)
{
    removePresetKeys();
    ASSERT_TRUE(installer.start(windowsPathOf(exe)));
    folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
}

TEST(MakerPayload, FileAndPresetBlockAreInstalled)
{
    InstallerDriver installer;
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(startOnDesktop(installer, MAKER_SETUP_EXE_PATH, folder));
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

// A block shorter than its records: the file still lands, no record is
// written, and the box blames the installer's own data, not the folder.
TEST(MakerPayload, ShortPresetBlockIsReportedAsDamagedInstaller)
{
    InstallerDriver installer;
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(startOnDesktop(installer, SHORT_PRESETS_SETUP_EXE_PATH, folder));
    PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);

    HWND box = waitForOwnedWindow(installer.window(), "#32770", 20000);
    ASSERT_NE(nullptr, box);
    WCHAR wide[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, wide, 1024);
    char text[2048] = "";
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    std::string message = text;
    for (const char *part : {"could not install PresetsSketchesbin into the registry.",
                             "This installer's preset data is damaged or incomplete"})
        EXPECT_NE(std::string::npos, message.find(part)) << part << " in " << message;
    EXPECT_EQ(std::string::npos, message.find("folder")) << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));

    std::string content;
    EXPECT_TRUE(readWholeFile(folder + "GlimmerockPro.8bf", content));
    EXPECT_EQ(std::string(2000, 'A'), content);
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        EXPECT_EQ("<none>", binaryValue(hive, "Portrait01"));
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
    removePresetKeys();
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
