// An installer whose payload holds a real plug-in of each width and a
// texture file: the build finds the plug-ins' widths, the installer offers
// the folders of the editors of both widths (those of its own registry view
// first), and each folder gets the plug-in its editor can load.
#include "discovery/discovery_test_paths.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "base/image_width.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include "payload/payload_widths.h"
#include <gtest/gtest.h>

namespace {

struct PayloadFile {
    const char *resource;
    const char *installed;
    const char *source;  // Unix path
    int width;
};

const PayloadFile payloadFiles[] = {
    {"GLIMMEROCK_X86.8BF", "Glimmerock X86.8bf", PLUGIN_X86_PATH, width32},
    {"GLIMMEROCK_X64.8BF", "Glimmerock X64.8bf", PLUGIN_X64_PATH, width64},
    {"TEXTURES05.8TX", "Textures05.8tx", TEXTURE_PATH, noWidth},
};

std::string sourceBytes(const PayloadFile &file)
{
    std::string bytes;
    EXPECT_TRUE(readWholeFile(windowsPathOf(file.source), bytes)) << file.source;
    return bytes;
}

// A folder of an editor of that width (noWidth: not known) holds the
// texture and the plug-ins the editor can load, byte for byte, and no other.
void expectInstalledFor(const std::string &folder, int width)
{
    for (const PayloadFile &file : payloadFiles) {
        bool wanted = width == noWidth || file.width == noWidth || file.width == width;
        std::string content;
        bool present = readWholeFile(folder + file.installed, content);
        EXPECT_EQ(wanted, present) << folder << file.installed;
        if (wanted && present)
            EXPECT_TRUE(sourceBytes(file) == content) << folder << file.installed << " differs";
    }
}

void removeInstalled(const std::string &folder)
{
    for (const PayloadFile &file : payloadFiles)
        DeleteFileA((folder + file.installed).c_str());
}

// An installer image, loaded as data for its resources.
struct ImageData {
    HMODULE module;
    explicit ImageData(const std::string &exe) : module(LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ImageData()
    {
        if (module)
            FreeLibrary(module);
    }
};

TEST(PluginWidths, PluginsAreRealImagesOfTheirWidths)
{
    // The one of this test's own width loads and tells its width.
    const PayloadFile &own = payloadFiles[ownWidth() == width64 ? 1 : 0];
    HMODULE plugin = LoadLibraryA(windowsPathOf(own.source).c_str());
    ASSERT_TRUE(plugin != nullptr) << GetLastError();
    typedef int(__cdecl * WidthFunction)(void);
    WidthFunction pluginWidth = (WidthFunction)(void *)GetProcAddress(plugin, "PluginWidth");
    ASSERT_TRUE(pluginWidth != nullptr);
    EXPECT_EQ(ownWidth(), pluginWidth());
    FreeLibrary(plugin);
    // The other one is no image for this process.
    const PayloadFile &other = payloadFiles[ownWidth() == width64 ? 0 : 1];
    EXPECT_TRUE(LoadLibraryA(windowsPathOf(other.source).c_str()) == nullptr);
}

TEST(PluginWidths, BuildFindsTheWidthOfEachImage)
{
    ImageData installer(windowsPathOf(WIDTHS_SETUP_EXE_PATH));
    ASSERT_TRUE(installer.module != nullptr);
    PayloadWidths widths;
    widths.load(installer.module);
    for (const PayloadFile &file : payloadFiles)
        EXPECT_EQ(file.width, widths.widthOf(file.resource)) << file.resource;
    EXPECT_EQ(unsigned(widthSet32 | widthSet64), widths.widths());

    // The demo payload holds no program image.
    ImageData demo(setupExePath());
    ASSERT_TRUE(demo.module != nullptr);
    PayloadWidths demoWidths;
    demoWidths.load(demo.module);
    EXPECT_TRUE(demoWidths.table != nullptr);
    EXPECT_EQ(0u, demoWidths.widths());
    EXPECT_EQ(noWidth, demoWidths.widthOf("GLIMMEROCK__DEMO.8BF"));
}

TEST(PluginWidths, EachFolderGetsThePluginOfItsEditorsWidth)
{
    ImageData installer(windowsPathOf(WIDTHS_SETUP_EXE_PATH));
    ASSERT_TRUE(installer.module != nullptr);
    PayloadWidths widths;
    widths.load(installer.module);
    ExclusionList noExclusions;
    noExclusions.clear();
    for (int width : {(int)width32, (int)width64, (int)noWidth}) {
        TempFolder folder("pw");
        PayloadJob job{installer.module, folder.path().c_str(), &noExclusions, {}, &widths, width};
        // The plug-in passed over is no failure.
        EXPECT_TRUE(extractPayload(job)) << width;
        EXPECT_EQ(0, job.failure.failedItems);
        expectInstalledFor(folder.path(), width);
    }
}

// Editors of both widths, each recording its plug-in folder in the machine's
// registry view of its width.
class PluginWidthsInstaller : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(makeFolders(editorFolder(width32)));
        ASSERT_TRUE(makeFolders(editorFolder(width64)));
        ASSERT_TRUE(machine32.setString(HKEY_LOCAL_MACHINE, "Software\\Adobe\\Photoshop\\7.0\\Plug-ins", "Path",
                                        editorFolder(width32)));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "Software\\Adobe\\Photoshop\\140.0", "PluginPath",
                                        editorFolder(width64)));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    std::string editorFolder(int width) { return base.sub("Ed" + std::to_string(width) + "\\Plug-ins"); }
    // The chooser's entry of an editor's folder: admitted, then the maker's
    // subfolder, where the installer writes.
    std::string entryOf(int width) { return canonicalFolder(editorFolder(width)) + "Tarnwick\\"; }

    // Starts the installer, installs into the entry and closes it again.
    void installInto(int entry, const std::string &expectedFolder)
    {
        InstallerDriver installer;
        ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
        std::vector<std::string> entries = installer.chooserEntries();
        ASSERT_LT(entry, (int)entries.size());
        ASSERT_EQ(expectedFolder, entries[entry]);
        SendMessageA(installer.chooser(), CB_SETCURSEL, entry, 0);
        ASSERT_TRUE(installer.installAndWaitFinished());
        EXPECT_EQ(0u, installer.closeAndWait());
    }

    TempFolder base{"pv"};
    ScratchRegistry machine32{KEY_WOW64_32KEY};
    ScratchRegistry machine64{KEY_WOW64_64KEY};
};

TEST_F(PluginWidthsInstaller, OwnViewsEditorFirstAndEachGetsItsPlugin)
{
    const int own = ownWidth(), other = otherWidth();
    {
        InstallerDriver installer;
        ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
        std::vector<std::string> expected = {entryOf(own), entryOf(other), "******** BROWSE ********"};
        EXPECT_EQ(expected, installer.chooserEntries());
        EXPECT_EQ(0u, installer.closeAndWait());
    }
    installInto(0, entryOf(own));
    expectInstalledFor(entryOf(own), own);
    installInto(1, entryOf(other));
    expectInstalledFor(entryOf(other), other);

    // A folder from the folder browser is of no known editor: everything.
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
    std::string desktop = installer.browseToDesktop();
    ASSERT_FALSE(desktop.empty());
    removeInstalled(desktop);
    ASSERT_TRUE(installer.installAndWaitFinished());
    EXPECT_EQ(0u, installer.closeAndWait());
    expectInstalledFor(desktop, noWidth);
    removeInstalled(desktop);
}

TEST_F(PluginWidthsInstaller, DemoInstallerKeepsToItsOwnView)
{
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    std::vector<std::string> expected = {entryOf(ownWidth()), "******** BROWSE ********"};
    EXPECT_EQ(expected, installer.chooserEntries());
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
