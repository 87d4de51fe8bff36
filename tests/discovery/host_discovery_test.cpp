// Today's hosts found from their footprints: each host's registry values,
// known folders and settings files recreated in the prefix, and the folders
// the real table finds in them, with the host's name and width.
#include "discovery_test_paths.h"
#include "hostile_files.h"
#include "base/image_width.h"
#include "discovery/candidate_list.h"
#include "discovery/host_discovery.h"
#include "discovery/host_footprint.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <shlobj.h>
#include <string.h>
#include <string>
#include <tuple>

namespace {

const HostFootprint &rowOf(const char *host, HostPlace place)
{
    for (size_t i = 0; i < hostFootprintCount; i++)
        if (strcmp(hostFootprints[i].host, host) == 0 && hostFootprints[i].place == place)
            return hostFootprints[i];
    ADD_FAILURE() << host;
    return hostFootprints[0];
}

TEST(HostFootprints, LabelsNameTheVersionsYear)
{
    struct LabelCase {
        const char *host;
        const char *key;
        const char *label;
    } cases[] = {
        {"Photoshop", "190.0", "Photoshop 2025"},     {"Photoshop", "140.0", "Photoshop 2020"},
        {"Photoshop", "200.0", "Photoshop 2026"},     {"Photoshop", "210.0", "Photoshop 2027"},
        {"Photoshop", "219.9", "Photoshop 2027"},     {"Photoshop", "220.0", "Photoshop 2028"},
        // The same rule back to the earliest key it names; below that, the
        // version as it stands.
        {"Photoshop", "130.0", "Photoshop 2019"},     {"Photoshop", "60.0", "Photoshop 2012"},
        {"Photoshop", "59.0", "Photoshop 59.0"},      {"Photoshop", "12.0", "Photoshop 12.0"},
        {"Photoshop", "7.0", "Photoshop 7.0"},        {"Photoshop Elements", "15.0", "Photoshop Elements 15.0"},
        {"Photoshop", "Settings", "Photoshop"},       {"Photoshop Elements", "23.0", "Photoshop Elements 2025"},
        {"PaintShop Pro", "25", "PaintShop Pro 2023"}, {"PaintShop Pro", "22", "PaintShop Pro 2020"},
        {"PaintShop Pro", "21", "PaintShop Pro 21"},
        // A key that reads as a year is that year.
        {"PaintShop Pro", "2023", "PaintShop Pro 2023"}, {"Photoshop Elements", "2023.0", "Photoshop Elements 2023"},
        {"Photoshop", "1990.0", "Photoshop 1990"},    {"Photoshop", "2100", "Photoshop 2100"},
        // Nonsense: a year outside 1990 to 2100 by the rule, a number too
        // long, a number from 1990 on that is no year, no version at all.
        {"Photoshop", "9999999.0", "Photoshop"},      {"Photoshop", "4294967436.0", "Photoshop"},
        {"Photoshop", "8940.0", "Photoshop"},         {"PaintShop Pro", "2101", "PaintShop Pro"},
        {"Photoshop Elements", "1989.0", "Photoshop Elements"}, {"PaintShop Pro", "99999999999999", "PaintShop Pro"},
        {"Photoshop", "7.0 beta", "Photoshop"},       {"Photoshop", "7..0", "Photoshop"},
        {"Photoshop", "7.", "Photoshop"},             {"Photoshop", ".5", "Photoshop"},
        {"Photoshop", "", "Photoshop"},
    };
    for (const LabelCase &c : cases) {
        char label[hostLabelSize];
        ASSERT_TRUE(hostLabel(label, sizeof label, rowOf(c.host, HostPlace::value), c.key));
        EXPECT_STREQ(c.label, label) << c.key;
    }
    char label[hostLabelSize];
    ASSERT_TRUE(hostLabel(label, sizeof label, rowOf("Paint.NET", HostPlace::value), nullptr));
    EXPECT_STREQ("Paint.NET", label);
    char small[10];
    EXPECT_FALSE(hostLabel(small, sizeof small, rowOf("Photoshop", HostPlace::value), "190.0"));
}

// A vendor key's product and version, named with the years of the row that
// walks the product's version keys, or as the version stands.
TEST(HostFootprints, VendorKeysNameTheProductAndVersion)
{
    const VersionYears none = {0, 0, 0, 0};
    struct YearsCase {
        const char *vendor;
        const char *product;
        int firstVersion;  // 0: none
    } years[] = {
        {"Adobe", "Photoshop", 140},       {"adobe", "PHOTOSHOP ELEMENTS", 16}, {"Corel", "PaintShop Pro", 22},
        {"Corel", "Paint Shop Pro", 0},    {"Jasc", "PaintShop Pro", 0},        {"Adobe", "Photoshop Element", 0},
        {"Adobe", "Photoshop\\*", 0},      {"Computerinsel", "PhotoLine", 0},    {"", "", 0},
    };
    for (const YearsCase &c : years)
        EXPECT_EQ(c.firstVersion, productYears(c.vendor, strlen(c.vendor), c.product, strlen(c.product)).firstVersion)
            << c.vendor << "\\" << c.product;

    struct LabelCase {
        const char *vendor;
        const char *product;  // the product's key, then more of the path
        const char *key;
        const char *label;
    } cases[] = {
        {"Adobe", "Photoshop\\Plug-ins", "7.0", "Photoshop 7.0"},
        {"Adobe", "Photoshop Elements", "2.0", "Photoshop Elements 2.0"},
        {"Corel", "Paint Shop Pro", "9", "Paint Shop Pro 9"},
        {"Jasc", "Paint Shop Pro", "8", "Paint Shop Pro 8"},
        {"Adobe", "Photoshop", "200.0", "Photoshop 2026"},
        {"Corel", "PaintShop Pro", "2023", "PaintShop Pro 2023"},
        {"Corel", "Paint Shop Pro", "1995", "Paint Shop Pro 1995"},
        {"Corel", "Paint Shop Pro", "5000", "Paint Shop Pro"},
        {"Adobe", "Photoshop", "9999999.0", "Photoshop"},
    };
    for (const LabelCase &c : cases) {
        size_t productLength = strcspn(c.product, "\\");
        VersionYears found = productYears(c.vendor, strlen(c.vendor), c.product, productLength);
        char label[hostLabelSize];
        ASSERT_TRUE(versionLabel(label, sizeof label, c.product, productLength, c.key, found)) << c.key;
        EXPECT_STREQ(c.label, label) << c.product << " " << c.key;
    }
    char label[hostLabelSize];
    EXPECT_FALSE(versionLabel(label, sizeof label, std::string(60, 'p').c_str(), 60, "7.0", none));
    for (const char *key : {"7.0", "22", "2.10", "13.0.1"})
        EXPECT_TRUE(readsAsVersion(key, strlen(key))) << key;
    for (const char *key : {"", "Settings", "7.0 beta", "v7", "7.", ".7", "7..0", "-7"})
        EXPECT_FALSE(readsAsVersion(key, strlen(key))) << key;
}

// A host's folder is the host's path, or lies in the user's profile, where
// the maker's name or stem may stand by chance: only a last folder named as
// the maker is taken for the maker's subfolder.
TEST(HostProposals, CutOnlyAtALastFolderNamedAsTheMaker)
{
    TempFolder base("hp");
    std::string profile = base.sub("Tarnowski\\Tarnwick Filters\\Plugins");
    ASSERT_TRUE(makeFolders(profile));
    ASSERT_TRUE(makeFolders(base.sub("Listed\\Tarnwick")));
    CandidateList list;
    HostProposal host = {"Host", false};
    char folder[pathFieldSize];
    for (const std::string &proposed : {profile, base.sub("Listed\\TARNWICK\\")}) {
        ASSERT_TRUE(textCopy(folder, proposed.c_str()));
        list.add(folder, sizeof folder, width64, &host);
    }
    // The vendor keys' rule, for comparison, cuts at the stem.
    ASSERT_TRUE(textCopy(folder, profile.c_str()));
    list.add(folder, sizeof folder, width64);
    std::vector<std::string> expected = {canonicalFolder(profile), canonicalFolder(base.sub("Listed")),
                                         canonicalFolder(base.path())};
    EXPECT_EQ(expected, listedFolders(list));
    SetCurrentDirectoryA("C:\\");
}

std::string knownFolder(int csidl)
{
    char path[MAX_PATH] = "";
    EXPECT_EQ(S_OK, SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path));
    return path;
}

typedef std::tuple<std::string, std::string, int, bool> Found;  // folder, label, width, made on install

std::vector<Found> foundIn(const CandidateList &list)
{
    std::vector<Found> found;
    for (int i = 0; i < list.count(); i++)
        found.emplace_back(list.entries[i].folderPath, list.entries[i].hostLabel, list.entries[i].editorWidth,
                           list.entries[i].createdOnInstall);
    return found;
}

std::string xmlList(const char *root, const char *element, const std::vector<std::string> &folders)
{
    std::string text = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<") + root + ">\r\n  <" + element +
                       " xmlns:d2p1=\"http://schemas.microsoft.com/2003/10/Serialization/Arrays\">\r\n";
    for (const std::string &folder : folders)
        text += "    <d2p1:string>" + folder + "</d2p1:string>\r\n";
    return text + "  </" + element + ">\r\n</" + root + ">\r\n";
}

// The footprint of every host in the table, each pointing at folders of
// its own under a scratch folder.
class HostDiscovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        appData = knownFolder(CSIDL_APPDATA);
        documents = knownFolder(CSIDL_PERSONAL);
        profile = knownFolder(CSIDL_PROFILE);
        commonFiles64 = environmentText("CommonProgramW6432");
        ASSERT_FALSE(commonFiles64.empty());
        for (const char *name : {"Photoshop 2025\\Plug-ins", "Elements 2024\\Plug-ins", "paint.net\\Effects",
                                 "Filter Host List", "Affinity Search", "PSP Plugins", "GIMP 8bf", "Bridge Two",
                                 "PhotoLine Plugins"})
            ASSERT_TRUE(makeFolders(base.sub(name)));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\190.0", "PluginPath",
                                        base.sub("Photoshop 2025\\Plug-ins")));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop Elements\\22.0",
                                        "PluginPath", base.sub("Elements 2024\\Plug-ins")));
        ASSERT_TRUE(files.folder(commonFiles64 + "\\Adobe\\Plug-Ins\\CC"));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Paint.NET", "TARGETDIR", base.sub("paint.net")));
        // The filter host lists one folder that exists and one that does not.
        ASSERT_TRUE(files.file(documents + "\\paint.net User Files\\PSFilterPdn.xml",
                               xmlList("PSFilterPdnSettings", "SearchDirectories",
                                       {base.sub("Filter Host List"), base.sub("Gone")})));
        // Affinity as its users' set-up scripts copy its settings tree: the
        // log, and the settings file in the form it writes, listing one
        // folder; no plug-in folder yet.
        affinity = appData + "\\Affinity\\Affinity\\3.0";
        ASSERT_TRUE(files.file(affinity + "\\Log.txt", "Affinity started\r\n"));
        ASSERT_TRUE(files.file(affinity + "\\Settings\\PhotoshopPluginsPreferences.xml",
                               affinitySettings("<Directories>\r\n\t\t<string>" + base.sub("Affinity Search") +
                                                "</string>\r\n\t</Directories>")));
        // Stored to be expanded, as the editor may store it.
        SetEnvironmentVariableA("TW_HOST_TEST", base.path().c_str());
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, "Software\\Corel\\PaintShop Pro\\25\\FileLocations\\PlugIns\\0",
                                   "Dir", "%TW_HOST_TEST%PSP Plugins", REG_EXPAND_SZ));
        ASSERT_TRUE(files.file(appData + "\\GIMP\\2.10\\gimprc",
                               "(pspi-path \"" + escaped(base.sub("GIMP 8bf")) + ";${gimp_dir}\\\\8bf;" +
                                   escaped(base.sub("Bridge Two")) + "\")\n"));
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, "Software\\Computerinsel\\PhotoLine\\Settings",
                                   "PlugInPathNew1", base.sub("PhotoLine Plugins")));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    static std::string escaped(const std::string &path)
    {
        std::string text;
        for (char c : path)
            text += c == '\\' ? std::string("\\\\") : std::string(1, c);
        return text;
    }
    std::vector<Found> discover(unsigned pluginWidths)
    {
        CandidateList list;
        list.pluginWidths = pluginWidths;
        discoverHostFolders(list, hostFootprints, hostFootprintCount);
        return foundIn(list);
    }
    Found found(const std::string &folder, const char *label, int width, bool made = false)
    {
        return Found(canonicalFolder(folder), label, width, made);
    }

    // Affinity's plug-in settings, holding the list (or the empty element)
    // as the file's only setting.
    static std::string affinitySettings(const std::string &directories)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Settings "
               "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
               "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
               "xsi:type=\"Serif.Interop.Persona.Settings.PhotoshopPluginsSettings\">\r\n\t" +
               directories + "\r\n</Settings>";
    }

    std::string appData, documents, profile, commonFiles64, affinity;
    TempFolder base{"hd"};
    MadeFolders files;
    ScratchRegistry machine64{KEY_WOW64_64KEY};
    ScratchRegistry user;
};

TEST_F(HostDiscovery, EachHostsFoldersWithItsNameAndWidth)
{
    std::vector<Found> expected = {
        found(base.sub("Photoshop 2025\\Plug-ins"), "Photoshop 2025", width64),
        found(base.sub("Elements 2024\\Plug-ins"), "Photoshop Elements 2024", width64),
        found(commonFiles64 + "\\Adobe\\Plug-Ins\\CC", "Photoshop, all versions", width64),
        found(base.sub("paint.net\\Effects"), "Paint.NET", width64),
        found(base.sub("Filter Host List"), "Paint.NET", width64),
        // Affinity is there, its default plug-in folder not yet.
        found(affinity + "\\Plugins", "Affinity", width64, true),
        found(base.sub("Affinity Search"), "Affinity", width64),
        found(base.sub("PSP Plugins"), "PaintShop Pro 2023", noWidth),
        found(base.sub("GIMP 8bf"), "GIMP", noWidth),
        found(base.sub("Bridge Two"), "GIMP", noWidth),
        found(base.sub("PhotoLine Plugins"), "PhotoLine", noWidth),
    };
    EXPECT_EQ(expected, discover(widthSet64));
    EXPECT_FALSE(folderExists(affinity + "\\Plugins"));

    // For 32-bit plug-ins alone, the 64-bit hosts are not offered.
    std::vector<Found> either(expected.end() - 4, expected.end());
    EXPECT_EQ(either, discover(widthSet32));
}

TEST_F(HostDiscovery, AFolderListedAlreadyTakesTheHostsName)
{
    CandidateList list;
    list.pluginWidths = widthSet32 | widthSet64;
    std::string photoshop = base.sub("Photoshop 2025\\Plug-ins");
    char folder[pathFieldSize];
    ASSERT_TRUE(textCopy(folder, photoshop.c_str()));
    list.add(folder, width64);
    discoverHostFolders(list, hostFootprints, hostFootprintCount);
    ASSERT_GT(list.count(), 1);
    EXPECT_EQ(found(photoshop, "Photoshop 2025", width64), foundIn(list)[0]);
    for (int i = 1; i < list.count(); i++)
        EXPECT_STRNE(list.entries[0].folderPath, list.entries[i].folderPath);
}

TEST_F(HostDiscovery, NoDefaultFolderWithoutTheHostAndNoFolderFromABadFile)
{
    MadeFolders more;
    // Without Affinity's own folder there is no default folder to offer.
    deleteTree(affinity);
    // A filter host list over the size limit, and a gimprc that is not text.
    std::string padded = xmlList("PSFilterPdnSettings", "SearchDirectories", {base.sub("Filter Host List")});
    padded.insert(padded.find("<PSFilterPdnSettings"), std::string(settingsFileLimit, ' '));
    ASSERT_TRUE(more.file(documents + "\\paint.net User Files\\PSFilterPdn.xml", padded));
    std::string binary;
    for (int i = 0; i < 5000; i++)
        binary += (char)(i * 31 % 256);
    ASSERT_TRUE(more.file(appData + "\\GIMP\\2.10\\gimprc", binary));

    for (const Found &entry : discover(widthSet64)) {
        EXPECT_NE("Affinity", std::get<1>(entry));
        EXPECT_NE(canonicalFolder(base.sub("Filter Host List")), std::get<0>(entry));
        EXPECT_NE("GIMP", std::get<1>(entry));
    }
    EXPECT_EQ(6u, discover(widthSet64).size());
}

bool offers(const std::vector<Found> &found, const std::string &folder)
{
    for (const Found &entry : found)
        if (std::get<0>(entry) == canonicalFolder(folder))
            return true;
    return false;
}

// Affinity's settings as they are before the user adds a folder (an empty
// list) give its default plug-in folder alone, made on install once there.
// Nothing is read from a ".affinity" folder of the profile.
TEST_F(HostDiscovery, AffinityFromItsRoamingSettingsOnly)
{
    MadeFolders more;
    ASSERT_TRUE(more.file(affinity + "\\Settings\\PhotoshopPluginsPreferences.xml",
                          affinitySettings("<Directories />")));
    std::string elsewhere = profile + "\\.affinity\\Affinity\\3.0";
    ASSERT_TRUE(more.file(elsewhere + "\\Settings\\PhotoshopPluginsPreferences.xml",
                          affinitySettings("<Directories><string>" + base.sub("Affinity Search") +
                                           "</string></Directories>")));
    ASSERT_TRUE(more.folder(elsewhere + "\\Plugins"));
    std::vector<Found> affinityFound;
    for (const Found &entry : discover(widthSet64))
        if (std::get<1>(entry) == "Affinity")
            affinityFound.push_back(entry);
    EXPECT_EQ(std::vector<Found>{found(affinity + "\\Plugins", "Affinity", width64, true)}, affinityFound);

    // Once the folder is there, it is offered as it stands.
    ASSERT_TRUE(more.folder(affinity + "\\Plugins"));
    std::vector<Found> listed = discover(widthSet64);
    EXPECT_NE(listed.end(),
              std::find(listed.begin(), listed.end(), found(affinity + "\\Plugins", "Affinity", width64)));
}

// A list compact enough to hold thousands of items within the size limit.
std::string compactXmlList(const char *root, const char *element, const std::vector<std::string> &folders)
{
    std::string text = std::string("<") + root + "><" + element + ">";
    for (const std::string &folder : folders)
        text += "<s>" + folder + "</s>";
    return text + "</" + element + "></" + root + ">";
}

// Only the first items of a host's list are looked at, however many it
// names: the item at the last place taken is offered, the one after it not.
// The time of each hostile list's discovery is printed beside the clean
// footprints'.
TEST_F(HostDiscovery, AListGivesItsFirstItemsOnly)
{
    timedCall("clean footprints", [&] { discover(widthSet64); });
    // Missing names in a large folder, the slowest to look up: Wine reads
    // the whole folder for each.
    char system[MAX_PATH] = "";
    ASSERT_TRUE(GetSystemDirectoryA(system, MAX_PATH));
    const std::string missing = std::string(system) + "\\g";
    std::vector<std::string> taken;
    for (int i = 0; i < hostListItemsTaken - 1; i++)
        taken.push_back(missing + std::to_string(i));
    struct ListCase {
        const char *what;
        const char *host;  // of the settings-file row
        std::string file;
        int missingAfter;  // missing items after the one not taken
    } cases[] = {
        {"Paint.NET's SearchDirectories, 7000 missing after", "Paint.NET",
         documents + "\\paint.net User Files\\PSFilterPdn.xml", 7000},
        {"Affinity's Directories, 7000 missing after", "Affinity",
         affinity + "\\Settings\\PhotoshopPluginsPreferences.xml", 7000},
        // Its search path is one quoted string, read only when within 4 KB.
        {"GIMP's pspi-path, 100 missing after", "GIMP", appData + "\\GIMP\\2.10\\gimprc", 100},
    };
    for (const ListCase &c : cases) {
        const HostFootprint &row = rowOf(c.host, HostPlace::settingsFile);
        std::string last = base.sub(std::string(c.host) + " Last Taken");
        std::string after = base.sub(std::string(c.host) + " Not Taken");
        ASSERT_TRUE(makeFolders(last));
        ASSERT_TRUE(makeFolders(after));
        std::vector<std::string> items = taken;
        items.push_back(last);
        items.push_back(after);
        for (int i = 0; i < c.missingAfter; i++)
            items.push_back(missing + "m" + std::to_string(i));
        std::string text;
        if (row.format == SettingsFormat::gimprcSearchPath) {
            text = std::string("(") + row.item + " \"";
            for (const std::string &item : items)
                text += escaped(item) + ";";
            text += "\")\n";
        } else {
            text = compactXmlList("Settings", row.item, items);
        }
        ASSERT_LE(text.size(), (size_t)settingsFileLimit) << c.what;
        std::string clean;
        ASSERT_TRUE(readWholeFile(c.file, clean)) << c.what;
        ASSERT_TRUE(writeWholeFile(c.file, text)) << c.what;
        std::vector<Found> listed;
        timedCall(c.what, [&] { listed = discover(widthSet64); });
        EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), found(last, c.host, row.width))) << c.what;
        EXPECT_FALSE(offers(listed, after)) << c.what;
        ASSERT_TRUE(writeWholeFile(c.file, clean)) << c.what;
    }
}

// XML holds no NUL: a listed item with one, which would stand for the
// folder before it, gives no folder; the items after it still do.
TEST_F(HostDiscovery, AListedItemWithANulIsNoFolder)
{
    const std::string nul(1, '\0');
    std::string kept = base.sub("Kept After Nul");
    ASSERT_TRUE(makeFolders(kept));
    char windows[MAX_PATH] = "";
    ASSERT_TRUE(GetWindowsDirectoryA(windows, MAX_PATH));
    std::string listedFolder = base.sub("Filter Host List");
    MadeFolders more;
    ASSERT_TRUE(more.file(documents + "\\paint.net User Files\\PSFilterPdn.xml",
                          xmlList("PSFilterPdnSettings", "SearchDirectories",
                                  {std::string(windows) + nul + "\\..\\..", std::string(windows) + "&#0;\\..",
                                   std::string(windows) + "&#x0;\\..", listedFolder + nul + "\\Gone", kept})));
    std::vector<Found> listed = discover(widthSet64);
    EXPECT_FALSE(offers(listed, windows));
    EXPECT_FALSE(offers(listed, listedFolder));
    EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), found(kept, "Paint.NET", width64)));
}

// A registry link where a host row's key would be: the row opens the link
// itself, which leads nowhere, so the folder named at the link's target
// (in the other view, or in another hive) is not offered. The same value
// at the row's own key is.
TEST(HostRegistryLinks, ALinkInARowsPathOffersNothing)
{
    TempFolder base("hl");
    const std::string folder = base.sub("Linked Plug-ins");
    ASSERT_TRUE(makeFolders(folder + "\\Effects"));
    const std::string away = "Software\\" + uniqueKeyName("hostlink");
    const HKEY machine = HKEY_LOCAL_MACHINE, user = HKEY_CURRENT_USER;
    const REGSAM view64 = KEY_WOW64_64KEY, view32 = KEY_WOW64_32KEY;
    const std::string paintNet = "SOFTWARE\\Paint.NET", photoshop = "SOFTWARE\\Adobe\\Photoshop\\190.0",
                      paintShop = "Software\\Corel\\PaintShop Pro\\25\\FileLocations\\PlugIns\\0",
                      photoLine = "Software\\Computerinsel\\PhotoLine\\Settings";
    struct LinkCase {
        const char *what;
        const char *label;    // of the folder the row's own key gives
        HKEY hive;            // where the row reads,
        REGSAM view;          // in this view,
        std::string key;      // the key holding the value, "*" parts named
        std::string link;     // the part of `key` that is made a link
        const char *value;
        std::string offered;  // the folder the row's own key gives
        HKEY targetHive;      // the link's target,
        REGSAM targetView;    // written through this view,
        std::string target;   // at this key,
        std::string targetName;  // named so from its hive in the link
    } cases[] = {
        {"Paint.NET to the 32-bit view", "Paint.NET", machine, view64, paintNet, paintNet, "TARGETDIR",
         folder + "\\Effects", machine, view32, paintNet, "Software\\Wow6432Node\\Paint.NET"},
        {"Paint.NET to the user's hive", "Paint.NET", machine, view64, paintNet, paintNet, "TARGETDIR",
         folder + "\\Effects", user, 0, away + "\\Paint.NET", away + "\\Paint.NET"},
        {"Photoshop's 190.0 to the 32-bit view", "Photoshop 2025", machine, view64, photoshop, photoshop,
         "PluginPath", folder, machine, view32, photoshop, "Software\\Wow6432Node\\Adobe\\Photoshop\\190.0"},
        {"Photoshop's 190.0 to the user's hive", "Photoshop 2025", machine, view64, photoshop, photoshop,
         "PluginPath", folder, user, 0, away + "\\190.0", away + "\\190.0"},
        {"PaintShop Pro's vendor", "PaintShop Pro 2023", user, 0, paintShop, "Software\\Corel", "Dir", folder, user,
         0, away + "\\Corel", away + "\\Corel"},
        {"PaintShop Pro's version", "PaintShop Pro 2023", user, 0, paintShop, "Software\\Corel\\PaintShop Pro\\25",
         "Dir", folder, user, 0, away + "\\25", away + "\\25"},
        {"PaintShop Pro's leaf", "PaintShop Pro 2023", user, 0, paintShop, paintShop, "Dir", folder, user, 0,
         away + "\\0", away + "\\0"},
        {"PhotoLine's Settings", "PhotoLine", user, 0, photoLine, photoLine, "PlugInPathNew1", folder, user, 0,
         away + "\\Settings", away + "\\Settings"},
    };
    auto discover = [] {
        CandidateList list;
        list.pluginWidths = widthSet32 | widthSet64;
        discoverHostFolders(list, hostFootprints, hostFootprintCount);
        return foundIn(list);
    };
    for (const LinkCase &c : cases) {
        const int width = c.hive == machine ? width64 : noWidth;
        {
            ScratchRegistry own(c.view);
            ASSERT_TRUE(own.setString(c.hive, c.key, c.value, folder)) << c.what;
            std::vector<Found> listed = discover();
            EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(),
                                              Found(canonicalFolder(c.offered), c.label, width, false)))
                << c.what;
        }
        ScratchRegistry target(c.targetView), links(c.view);
        ASSERT_TRUE(target.setString(c.targetHive, c.target + c.key.substr(c.link.size()), c.value, folder))
            << c.what;
        HKEY key;
        ASSERT_NE(ERROR_SUCCESS, RegOpenKeyExA(c.hive, c.link.c_str(), REG_OPTION_OPEN_LINK, KEY_READ | c.view, &key))
            << c.what << ": the key is there already";
        ASSERT_TRUE(links.createLink(c.hive, c.link, c.targetName, c.targetHive)) << c.what;
        // The link is real: opened the ordinary way, it leads to the value.
        char data[MAX_PATH] = "";
        DWORD size = sizeof data - 1;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(c.hive, c.key.c_str(), 0, KEY_READ | c.view, &key)) << c.what;
        EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, c.value, nullptr, nullptr, (BYTE *)data, &size)) << c.what;
        RegCloseKey(key);
        EXPECT_EQ(folder, data) << c.what;

        std::vector<Found> listed = discover();
        EXPECT_FALSE(offers(listed, c.offered)) << c.what;
        EXPECT_FALSE(offers(listed, folder)) << c.what;
    }
}

} // namespace
