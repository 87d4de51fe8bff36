// An installer of a maker whose name begins like common folders ("Progressive
// Pixel": "Program Files", "Photoshop"), with plug-ins of both widths and no
// link: every editor's folder is offered whole with the maker's subfolder
// after it, the install goes there, and the screen and its reader show no
// link.
#include "discovery/discovery_test_paths.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/screen_reader.h"
#include "base/image_width.h"
#include <gtest/gtest.h>
#include <shlobj.h>

namespace {

const char title[] = "Progressive Pixel Plugins : Installation";

std::string exePath()
{
    return windowsPathOf(PROGRESSIVE_PIXEL_SETUP_EXE_PATH);
}

struct ProgressivePixel : ::testing::Test {
    TempFolder base{"pp"};
    ScratchRegistry machine32{KEY_WOW64_32KEY};
    ScratchRegistry machine64{KEY_WOW64_64KEY};
    ScratchRegistry user;
    InstallerDriver installer;

    std::string folder(const std::string &relative)
    {
        std::string path = base.sub(relative);
        EXPECT_TRUE(makeFolders(path)) << path;
        return path;
    }
    // The folder of the editor of that width, as an editor records it.
    std::string editorFolder(int width)
    {
        return width == width64 ? base.sub("Program Files\\Adobe\\Adobe Photoshop 2024\\Plug-ins")
                                : base.sub("Program Files (x86)\\Adobe\\Photoshop 7.0\\Plug-Ins");
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }
};

TEST_F(ProgressivePixel, OffersEachEditorsFolderWithItsSubfolderAndInstallsThere)
{
    ASSERT_TRUE(makeFolders(editorFolder(width32)));
    ASSERT_TRUE(makeFolders(editorFolder(width64)));
    ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "Software\\Adobe\\Photoshop\\180.0", "PluginPath",
                                    editorFolder(width64)));
    ASSERT_TRUE(machine32.setString(HKEY_LOCAL_MACHINE, "Software\\Adobe\\Photoshop\\7.0\\Plug-ins", "Path",
                                    editorFolder(width32)));
    // The maker's own key names its subfolder of a third editor's folder:
    // that stands for the editor's folder.
    std::string third = folder("Photo Host\\Plug-ins");
    folder("Photo Host\\Plug-ins\\Progressive Pixel");
    ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, "Software\\Progressive Pixel\\" + uniqueKeyName("pp"),
                               "PluginPath", third + "\\PROGRESSIVE PIXEL"));

    ASSERT_TRUE(installer.start(exePath(), title));
    const std::string own = canonicalFolder(editorFolder(ownWidth())) + "Progressive Pixel\\";
    std::vector<std::string> entries = installer.chooserEntries();
    // Each editor's record names its version: Photoshop 2024's and 7.0's;
    // each folder is shown as the file system spells it.
    auto shown = [&](int width) {
        return (width == width64 ? "Photoshop 2024: " : "Photoshop 7.0: ") + storedFolder(editorFolder(width)) +
               "Progressive Pixel\\";
    };
    std::vector<std::string> expected = {storedFolder(third) + "Progressive Pixel\\", shown(ownWidth()),
                                         shown(otherWidth()), "******** BROWSE ********"};
    EXPECT_EQ(expected, entries);

    int ownEntry = 1;
    ASSERT_LT(ownEntry, (int)entries.size());
    SendMessageA(installer.chooser(), CB_SETCURSEL, ownEntry, 0);
    ASSERT_TRUE(installer.installAndWaitFinished());
    EXPECT_EQ(0u, installer.closeAndWait());
    const char *ownPlugin = ownWidth() == width64 ? "Glimmerock X64.8bf" : "Glimmerock X86.8bf";
    EXPECT_TRUE(fileExists(own + ownPlugin)) << own;
    EXPECT_TRUE(fileExists(own + "Textures05.8tx")) << own;
    EXPECT_FALSE(fileExists(canonicalFolder(editorFolder(ownWidth())) + ownPlugin));
}

// A host whose folder lies below one named as the maker keeps it whole: only
// a last folder named as the maker stands for the maker's subfolder.
TEST_F(ProgressivePixel, HostsFolderBelowOneNamedAsTheMakerStaysWhole)
{
    std::string effects = folder("Progressive Pixel\\paint.net\\Effects");
    std::string listed = folder("Listed");
    folder("Listed\\Progressive Pixel");
    ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Paint.NET", "TARGETDIR",
                                    base.sub("Progressive Pixel\\paint.net")));
    char documents[MAX_PATH] = "";
    ASSERT_EQ(S_OK, SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents));
    MadeFolders made;
    ASSERT_TRUE(made.file(std::string(documents) + "\\paint.net User Files\\PSFilterPdn.xml",
                          "<PSFilterPdnSettings><SearchDirectories><string>" + listed +
                              "\\Progressive Pixel</string></SearchDirectories></PSFilterPdnSettings>"));

    ASSERT_TRUE(installer.start(exePath(), title));
    std::vector<std::string> expected = {"Paint.NET: " + storedFolder(effects) + "Progressive Pixel\\",
                                         "Paint.NET: " + storedFolder(listed) + "Progressive Pixel\\",
                                         "******** BROWSE ********"};
    EXPECT_EQ(expected, installer.chooserEntries());
    // An installer of plug-ins is deployable: left without installing, 1602.
    EXPECT_EQ(1602u, installer.closeAndWait());
}

// Without a link there is none to see, to reach with Tab or to read.
TEST_F(ProgressivePixel, ShowsAndReadsNoLink)
{
    ASSERT_TRUE(installer.start(exePath(), title));
    ScreenReader reader;
    ASSERT_TRUE(reader.open(installer.window())) << std::hex << reader.lastResult;
    std::vector<std::string> names;
    for (const ReaderItem &item : reader.items()) {
        EXPECT_NE(ROLE_SYSTEM_LINK, item.role) << item.name;
        names.push_back(item.name);
    }
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ("Select folder where setup will install files:", names[0]);  // the chooser, named by the prompt
    names.erase(names.begin());
    std::vector<std::string> expected = {"Glimmerock", "Install", "Exit", "Finish",
                                         "Select folder where setup will install files:",
                                         "   Installation completed. Please", "restart your image editor to",
                                         "activate the plug-ins installed."};
    EXPECT_EQ(expected, names);

    // The link's place shows the background: no underlined blue text.
    UpdateWindow(installer.window());
    HDC dc = GetDC(installer.window());
    int linkPixels = 0;
    for (int y = 20; y < 36; y++)
        for (int x = 300; x < 480; x++)
            linkPixels += GetPixel(dc, x, y) == 0xFF0000;
    ReleaseDC(installer.window(), dc);
    EXPECT_EQ(0, linkPixels);
    EXPECT_EQ(1602u, installer.closeAndWait());  // left without installing
}

} // namespace
