// An installer whose payload holds an x86, an x64 and an ARM64 plug-in and
// a texture file, on a machine with Photoshop 2025 built for ARM64,
// Photoshop 2024 for x64, Photoshop 2023 whose program is not found,
// Photoshop 7 in the 32-bit view, and Paint.NET for ARM64. Under an ARM64 Windows (the native
// machine given to discovery) each folder gets the image its host's
// executable loads, and the ARM64 image goes to the ARM64 host alone; the
// real installer on this x64 Windows installs no ARM64 image anywhere.
#include "discovery/discovery_test_paths.h"
#include "support/installer_driver.h"
#include "support/pe_headers.h"
#include "support/registry_fixture.h"
#include "app/folder_chooser.h"
#include "app/folder_install.h"
#include "base/image_width.h"
#include "discovery/candidate_list.h"
#include "payload/exclusion_list.h"
#include "payload/payload_widths.h"
#include <gtest/gtest.h>

namespace {

struct PayloadFile {
    const char *word;
    const char *installed;
    const char *source;  // Unix path
};

const PayloadFile payloadFiles[] = {
    {"x86", "Glimmerock X86.8bf", PLUGIN_X86_PATH},
    {"x64", "Glimmerock X64.8bf", PLUGIN_X64_PATH},
    {"a64", "Glimmerock A64.8bf", PLUGIN_ARM64_PATH},
    {"texture", "Textures05.8tx", TEXTURE_PATH},
};

bool hasWord(const std::string &words, const char *word)
{
    return (" " + words + " ").find(std::string(" ") + word + " ") != std::string::npos;
}

// The folder holds exactly the named items, byte for byte.
void expectInstalled(const std::string &folder, const std::string &words)
{
    for (const PayloadFile &file : payloadFiles) {
        bool wanted = hasWord(words, file.word);
        std::string content, source;
        bool present = readWholeFile(folder + file.installed, content);
        EXPECT_EQ(wanted, present) << folder << file.installed;
        ASSERT_TRUE(readWholeFile(windowsPathOf(file.source), source)) << file.source;
        if (wanted && present)
            EXPECT_TRUE(source == content) << folder << file.installed << " differs";
    }
}

struct Host {
    const char *label;
    const char *folder;      // below the test's folder: the program's
    const char *plugins;     // the plug-in folder below it
    const char *program;     // the executable in the program's folder
    unsigned short machine;  // of the executable; machineUnknown: none there
    const char *onArm64;    // what its folder gets on an ARM64 Windows
    const char *onX64;      // and on this one
};

const Host hosts[] = {
    {"Photoshop 2025", "PS2025", "Plug-ins", "Photoshop.exe", machineArm64, "a64 texture", "x64 texture"},
    {"Photoshop 2024", "PS2024", "Plug-ins", "Photoshop.exe", machineAmd64, "x64 texture", "x64 texture"},
    {"Photoshop 2023", "PS2023", "Plug-ins", "Photoshop.exe", machineUnknown, "x64 a64 texture", "x64 texture"},
    {"Photoshop 7.0", "PS7", "Plug-ins", "Photoshop.exe", machineI386, "x86 texture", "x86 texture"},
    {"Paint.NET", "PDN", "Effects", "PaintDotNet.exe", machineArm64, "a64 texture", "x64 texture"},
};

class Arm64Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char *keys[] = {"190.0", "180.0", "170.0"};
        for (const Host &host : hosts) {
            ASSERT_TRUE(makeFolders(pluginFolder(host)));
            if (host.machine != machineUnknown)
                ASSERT_TRUE(writeWholeFile(base.sub(std::string(host.folder) + "\\" + host.program),
                                           executableHeaders(host.machine)));
        }
        for (int i = 0; i < 3; i++) {
            const Host &host = hosts[i];
            std::string key = std::string("SOFTWARE\\Adobe\\Photoshop\\") + keys[i];
            ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, key, "PluginPath", pluginFolder(host)));
            ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, key, "ApplicationPath", base.sub(host.folder) + "\\"));
        }
        ASSERT_TRUE(machine32.setString(HKEY_LOCAL_MACHINE, "Software\\Adobe\\Photoshop\\7.0\\Plug-ins", "Path",
                                        pluginFolder(hosts[3])));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Paint.NET", "TARGETDIR", base.sub("PDN")));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    std::string pluginFolder(const Host &host) { return base.sub(std::string(host.folder) + "\\" + host.plugins); }
    // Where the installer writes for the host, and how its chooser shows it.
    std::string target(const Host &host) { return canonicalFolder(pluginFolder(host)) + "Tarnwick\\"; }
    std::string shown(const Host &host)
    {
        return (host.label[0] ? std::string(host.label) + ": " : std::string()) + storedFolder(pluginFolder(host)) +
               "Tarnwick\\";
    }

    TempFolder base{"a6"};
    ScratchRegistry machine32{KEY_WOW64_32KEY};
    ScratchRegistry machine64{KEY_WOW64_64KEY};
};

// The installer's own discovery and install, as its dialog runs them, with
// the native machine of an ARM64 Windows.
TEST_F(Arm64Routing, UnderArm64EachHostGetsTheImageItsProgramLoads)
{
    ImageData installer(windowsPathOf(ARM64_SETUP_EXE_PATH));
    ASSERT_TRUE(installer.module != nullptr);
    char scratch[400];
    candidateList.reset();
    discoverInstallFolders(installer.module, scratch, sizeof scratch, nullptr, true, machineArm64);
    ExclusionList noExclusions;
    noExclusions.clear();
    for (const Host &host : hosts) {
        const FolderCandidate *found = nullptr;
        for (int i = 0; i < candidateList.count(); i++)
            if (canonicalFolder(pluginFolder(host)) == candidateList.entries[i].folderPath)
                found = &candidateList.entries[i];
        ASSERT_TRUE(found != nullptr) << host.folder;
        EXPECT_STREQ(host.label, found->hostLabel);
        char folder[400];
        ASSERT_TRUE(chooserEntryText(folder, sizeof folder, *found));
        EXPECT_EQ(target(host), folder);
        FolderInstall install = {installer.module, folder, nullptr, candidateList.imagesFor(found), &noExclusions,
                                 nullptr, nullptr, 0, 0, {}};
        EXPECT_TRUE(installIntoFolder(install)) << host.folder;
        expectInstalled(target(host), host.onArm64);
    }
    // A folder from the browser is of no known host: every image.
    EXPECT_EQ(unsigned(widthSet32 | widthSet64 | widthSetArm64), candidateList.imagesFor(nullptr));
    candidateList.reset();
}

// The real installer, on the x64 Windows it runs on: the executables are
// not looked at, and the ARM64 image is installed nowhere, not even into a
// folder picked in the browser.
TEST_F(Arm64Routing, OnX64NoFolderGetsTheArm64Image)
{
    for (const Host &host : hosts) {
        InstallerDriver installer;
        ASSERT_TRUE(installer.start(windowsPathOf(ARM64_SETUP_EXE_PATH)));
        std::vector<std::string> entries = installer.chooserEntries();
        int entry = -1;
        for (int i = 0; i < (int)entries.size(); i++)
            if (entries[i] == shown(host))
                entry = i;
        ASSERT_GE(entry, 0) << shown(host);
        SendMessageA(installer.chooser(), CB_SETCURSEL, entry, 0);
        ASSERT_TRUE(installer.installAndWaitFinished());
        EXPECT_EQ(0u, installer.closeAndWait());
        expectInstalled(target(host), host.onX64);
    }
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(ARM64_SETUP_EXE_PATH)));
    std::string desktop = installer.browseToDesktop();
    ASSERT_FALSE(desktop.empty());
    for (const PayloadFile &file : payloadFiles)
        DeleteFileA((desktop + file.installed).c_str());
    ASSERT_TRUE(installer.installAndWaitFinished());
    EXPECT_EQ(0u, installer.closeAndWait());
    expectInstalled(desktop, "x86 x64 texture");
    for (const PayloadFile &file : payloadFiles)
        DeleteFileA((desktop + file.installed).c_str());
}

// The build finds the ARM64 image's width beside the others'.
TEST(Arm64Payload, BuildListsTheArm64Image)
{
    ImageData installer(windowsPathOf(ARM64_SETUP_EXE_PATH));
    ASSERT_TRUE(installer.module != nullptr);
    PayloadWidths widths;
    widths.load(installer.module);
    EXPECT_EQ(width32, widths.widthOf("GLIMMEROCK_X86.8BF"));
    EXPECT_EQ(width64, widths.widthOf("GLIMMEROCK_X64.8BF"));
    EXPECT_EQ(widthArm64, widths.widthOf("GLIMMEROCK_A64.8BF"));
    EXPECT_EQ(noWidth, widths.widthOf("TEXTURES05.8TX"));
    EXPECT_EQ(unsigned(widthSet32 | widthSet64 | widthSetArm64), widths.widths());
}

} // namespace
