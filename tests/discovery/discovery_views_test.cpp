// Discovery in both registry views: the machine-wide records of the editors
// of the other width are read after everything else, and only for a
// payload with plug-in images of that width; each folder knows the width of
// its editor.
#include "discovery_test_paths.h"
#include "base/image_width.h"
#include "discovery/application_probe.h"
#include "discovery/folder_discovery.h"
#include "discovery/registry_reader.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <utility>

namespace {

typedef std::vector<std::pair<std::string, int>> WidthList;

REGSAM viewOf(int width)
{
    return width == width64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

// An editor of each width recorded in the machine's view of its width, and
// an editor recorded for the user, which both views share.
class DiscoveryViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int width : {width32, width64}) {
            ScratchRegistry &registry = width == width64 ? machine64 : machine32;
            std::string editor = folder(width, "Plug-ins");
            ASSERT_TRUE(registry.setString(HKEY_LOCAL_MACHINE, width == width64 ? "software\\adobe\\photoshop\\140.0"
                                                                                : "software\\adobe\\photoshop\\7.0\\plug-ins",
                                           width == width64 ? "PluginPath" : "Path", editor));
        }
        std::string shared = base.sub("Shared\\Plug-ins");
        ASSERT_TRUE(makeFolders(shared));
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, "software\\adobe\\photoshop\\6.0", "PluginPath", shared));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    std::string folder(int width, const std::string &relative)
    {
        std::string path = base.sub("Ed" + std::to_string(width) + "\\" + relative);
        EXPECT_TRUE(makeFolders(path)) << path;
        return path;
    }
    // What the admission makes of the editors' folders of one width.
    std::pair<std::string, int> editor(int width)
    {
        return {canonicalFolder(base.sub("Ed" + std::to_string(width) + "\\Plug-ins")), width};
    }
    std::pair<std::string, int> shared() { return {canonicalFolder(base.sub("Shared\\Plug-ins")), noWidth}; }

    static WidthList discover(unsigned pluginWidths)
    {
        CandidateList list;
        char scratch[400];
        discoverPluginFolders(list, scratch, sizeof scratch, pluginWidths);
        WidthList found;
        for (int i = 0; i < list.count(); i++)
            found.push_back({list.entries[i].folderPath, list.entries[i].editorWidth});
        return found;
    }

    TempFolder base{"dv"};
    ScratchRegistry machine32{KEY_WOW64_32KEY};
    ScratchRegistry machine64{KEY_WOW64_64KEY};
    ScratchRegistry user;
};

TEST_F(DiscoveryViews, EachViewReadsTheRecordsOfItsWidth)
{
    // The tests run on 64-bit Windows at both widths: there is another view.
    RegistryView own = ownRegistryView(), other = otherRegistryView();
    EXPECT_EQ(ownWidth(), own.width);
    EXPECT_EQ(otherWidth(), other.width);
    EXPECT_EQ(viewOf(otherWidth()), other.flag);

    // A program registered in each view, under a key that the views keep
    // apart (Wine shares the system's App Paths between them).
    std::string appPaths = "Software\\" + uniqueKeyName("TwViews") + "\\App Paths";
    for (int width : {width32, width64})
        ASSERT_TRUE((width == width64 ? machine64 : machine32)
                        .setString(HKEY_LOCAL_MACHINE, appPaths + "\\editor.exe", "",
                                   base.sub("Ed" + std::to_string(width) + "\\editor.exe")));
    for (RegistryView view : {own, other}) {
        char result[400];
        ASSERT_TRUE(probeRegisteredApplication(HKEY_LOCAL_MACHINE, appPaths.c_str(), "editor.exe", result,
                                               sizeof result, view.flag) != nullptr);
        EXPECT_EQ(base.sub("Ed" + std::to_string(view.width) + "\\"), result);
    }
}

TEST_F(DiscoveryViews, OwnViewFirstThenTheOtherOnlyForItsPlugins)
{
    const int own = ownWidth(), other = otherWidth();
    const unsigned ownSet = widthSetOf(own), otherSet = widthSetOf(other);
    struct Case {
        const char *payload;
        unsigned pluginWidths;
        WidthList expected;
    } cases[] = {
        // No plug-in image: the machine's own view alone, as always.
        {"no plug-in image", 0, {shared(), editor(own)}},
        {"own width only", ownSet, {shared(), editor(own)}},
        // Editors of the own width could load nothing; the user's has no
        // known width and stays.
        {"other width only", otherSet, {shared(), editor(other)}},
        {"both widths", ownSet | otherSet, {shared(), editor(own), editor(other)}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, discover(c.pluginWidths)) << c.payload;
}

// One folder seen from both views. Where one view's vendor key is a link to
// the other's, the folder is that of the view that holds it; one recorded
// in both views serves editors of both widths and takes every image.
TEST_F(DiscoveryViews, FolderSeenFromBothViews)
{
    const int own = ownWidth(), other = otherWidth();
    const std::string vendor = "software\\xara", key = vendor + "\\xarax\\plugins";
    // What the linked view's key leads to: the other view's, by its path in
    // the registry's own namespace.
    auto linkTarget = [&](int linkedView) { return linkedView == width32 ? vendor : "software\\wow6432node\\xara"; };
    struct Case {
        const char *setting;
        int linkedView;          // the view whose vendor key links to the other's; 0: none
        unsigned recordedViews;  // the views whose key names the folder
        int width;               // the listed folder's
    } cases[] = {
        {"32-bit view's key links to the 64-bit one's", width32, widthSet64, width64},
        {"64-bit view's key links to the 32-bit one's", width64, widthSet32, width32},
        {"recorded in both views", 0, widthSet32 | widthSet64, noWidth},
    };
    std::string both = base.sub("Both\\Plug-ins");
    ASSERT_TRUE(makeFolders(both));
    for (const Case &c : cases) {
        ScratchRegistry views[2] = {ScratchRegistry(viewOf(width32)), ScratchRegistry(viewOf(width64))};
        auto registry = [&](int width) -> ScratchRegistry & { return views[width == width64]; };
        for (int width : {width32, width64})
            if (c.recordedViews & widthSetOf(width))
                ASSERT_TRUE(registry(width).setString(HKEY_LOCAL_MACHINE, key, "Path", both)) << c.setting;
        if (c.linkedView)
            ASSERT_TRUE(registry(c.linkedView).createLink(HKEY_LOCAL_MACHINE, vendor, linkTarget(c.linkedView)))
                << c.setting;
        // Listed after the editor of the first view whose key names it.
        std::pair<std::string, int> listed = {canonicalFolder(both), c.width};
        bool ownFirst = (c.recordedViews & widthSetOf(own)) != 0;
        WidthList expected = {shared(), editor(own)};
        if (ownFirst)
            expected.push_back(listed);
        expected.push_back(editor(other));
        if (!ownFirst)
            expected.push_back(listed);
        EXPECT_EQ(expected, discover(widthSet32 | widthSet64)) << c.setting;
    }
}

} // namespace
