// An installer whose payload holds a real plug-in of each width and a
// texture file: the build finds the plug-ins' widths, the installer offers
// the folders of the editors of both widths (those of its own registry view
// first), and each folder gets the plug-in its editor can load.
#include "discovery/discovery_test_paths.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/screen_reader.h"
#include "support/text_shape.h"
#include "app/screen_layout.h"
#include "skin/skin_window.h"
#include "base/image_width.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include "payload/payload_widths.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <shlobj.h>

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
        PayloadJob job{installer.module, folder.path().c_str(), &noExclusions, {}, &widths,
                       folderImages(machineAmd64, width, 0)};
        // The plug-in passed over is no failure.
        EXPECT_TRUE(extractPayload(job)) << width;
        EXPECT_EQ(0, job.failure.failedItems);
        expectInstalledFor(folder.path(), width);
    }
}

// Starts the installer, installs into the entry and closes it again.
void installInto(int entry, const std::string &expectedEntry)
{
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_LT(entry, (int)entries.size());
    ASSERT_EQ(expectedEntry, entries[entry]);
    SendMessageA(installer.chooser(), CB_SETCURSEL, entry, 0);
    ASSERT_TRUE(installer.installAndWaitFinished());
    EXPECT_EQ(0u, installer.closeAndWait());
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
    // How the chooser shows it: the installer of plug-ins names the
    // editor's version its record names, Photoshop 2020's and 7.0's, and
    // the folder as the file system spells it.
    std::string shownEntryOf(int width)
    {
        return (width == width64 ? "Photoshop 2020: " : "Photoshop 7.0: ") + storedFolder(editorFolder(width)) +
               "Tarnwick\\";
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
        std::vector<std::string> expected = {shownEntryOf(own), shownEntryOf(other), "******** BROWSE ********"};
        EXPECT_EQ(expected, installer.chooserEntries());
        // An installer of plug-ins is deployable: left without installing, 1602.
        EXPECT_EQ(1602u, installer.closeAndWait());
    }
    installInto(0, shownEntryOf(own));
    expectInstalledFor(entryOf(own), own);
    installInto(1, shownEntryOf(other));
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

std::string knownFolder(int csidl)
{
    char path[MAX_PATH] = "";
    EXPECT_EQ(S_OK, SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path));
    return path;
}

// Today's hosts on one machine, each where it keeps its folders: Photoshop
// 2025 in the 64-bit view, Paint.NET with its filter host's own list,
// Affinity without its plug-in folder yet, and PaintShop Pro 2023 for the
// user.
class HostFoldersInstaller : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"Photoshop 2025\\Plug-ins", "paint.net\\Effects", "Filters", "PSP\\Plugins"})
            ASSERT_TRUE(makeFolders(base.sub(name)));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\190.0", "PluginPath",
                                        base.sub("Photoshop 2025\\Plug-ins")));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Paint.NET", "TARGETDIR", base.sub("paint.net")));
        ASSERT_TRUE(made.file(knownFolder(CSIDL_PERSONAL) + "\\paint.net User Files\\PSFilterPdn.xml",
                              "<PSFilterPdnSettings><SearchDirectories><string>" + base.sub("Filters") +
                                  "</string></SearchDirectories></PSFilterPdnSettings>"));
        ASSERT_TRUE(made.folder(affinity()));
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, "Software\\Corel\\PaintShop Pro\\25\\FileLocations\\PlugIns\\0",
                                   "Dir", base.sub("PSP\\Plugins")));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    std::string affinity() { return knownFolder(CSIDL_APPDATA) + "\\Affinity\\Affinity\\3.0"; }
    // Where the installer writes for a host's folder.
    static std::string target(const std::string &folder) { return canonicalFolder(folder) + "Tarnwick\\"; }
    // How its entry shows it: as the file system spells the folder.
    static std::string shown(const std::string &folder) { return storedFolder(folder) + "Tarnwick\\"; }

    TempFolder base{"hf"};
    MadeFolders made;
    ScratchRegistry machine64{KEY_WOW64_64KEY};
    ScratchRegistry user;
};

TEST_F(HostFoldersInstaller, EachHostsFolderOnceByNameWithItsImage)
{
    struct Entry {
        const char *host;
        std::string folder;
        int width;
    };
    Entry photoshop = {"Photoshop 2025", base.sub("Photoshop 2025\\Plug-ins"), width64};
    Entry paintShop = {"PaintShop Pro 2023", base.sub("PSP\\Plugins"), noWidth};
    // The vendor keys' folders first: the 64-bit installer reads Photoshop's
    // record in its own view, the 32-bit one after the user's records, in
    // the other view. Then the hosts' own, which Photoshop's and PaintShop
    // Pro's records already gave; each takes its host's name.
    std::vector<Entry> entries = ownWidth() == width64 ? std::vector<Entry>{photoshop, paintShop}
                                                       : std::vector<Entry>{paintShop, photoshop};
    entries.push_back({"Paint.NET", base.sub("paint.net\\Effects"), width64});
    entries.push_back({"Paint.NET", base.sub("Filters"), width64});
    entries.push_back({"Affinity", affinity() + "\\Plugins", width64});
    std::vector<std::string> expected;
    for (const Entry &entry : entries)
        expected.push_back(std::string(entry.host) + ": " + shown(entry.folder));
    expected.push_back("******** BROWSE ********");
    {
        InstallerDriver installer;
        ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
        EXPECT_EQ(expected, installer.chooserEntries());
        // A screen reader hears the host's name with the folder as the
        // chooser's value: the newest host's, which is preselected wherever
        // it stands in the list.
        std::string newest = std::string(photoshop.host) + ": " + shown(photoshop.folder);
        EXPECT_EQ(newest, installer.chooserEntries()[installer.selectedEntry()]);
        ScreenReader reader;
        ASSERT_TRUE(reader.open(installer.window())) << std::hex << reader.lastResult;
        ASSERT_FALSE(reader.items().empty());
        EXPECT_EQ("Select folder where setup will install files:", reader.items()[0].name);  // the prompt
        EXPECT_EQ(newest, reader.items()[0].value);
        EXPECT_EQ(1602u, installer.closeAndWait());  // left without installing
    }
    EXPECT_FALSE(folderExists(affinity() + "\\Plugins"));
    for (size_t i = 0; i < entries.size(); i++) {
        installInto((int)i, expected[i]);
        expectInstalledFor(target(entries[i].folder), entries[i].width);
    }
}

// Version keys as the chooser names them: Photoshop 2026 and 2027 by the
// rule of ten keys a year, a key that is a year as that year, nonsense keys
// by the product's name alone. The newest is preselected.
TEST_F(HostFoldersInstaller, VersionKeysNamedInTheChooser)
{
    struct Key {
        HKEY hive;
        const char *key;
        const char *value;
        const char *folder;
        const char *shown;
    } keys[] = {
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\200.0", "PluginPath", "PS 200", "Photoshop 2026"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\210.0", "PluginPath", "PS 210", "Photoshop 2027"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\9999999.0", "PluginPath", "PS Nonsense", "Photoshop"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\4294967436.0", "PluginPath", "PS Long", "Photoshop"},
        {HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop Elements\\2023.0", "PluginPath", "PSE Year",
         "Photoshop Elements 2023"},
        {HKEY_CURRENT_USER, "Software\\Corel\\PaintShop Pro\\2024\\FileLocations\\PlugIns\\0", "Dir", "PSP Year",
         "PaintShop Pro 2024"},
    };
    for (const Key &k : keys) {
        ASSERT_TRUE(makeFolders(base.sub(k.folder)));
        ScratchRegistry &registry = k.hive == HKEY_LOCAL_MACHINE ? machine64 : user;
        ASSERT_TRUE(registry.setString(k.hive, k.key, k.value, base.sub(k.folder))) << k.key;
    }
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
    std::vector<std::string> entries = installer.chooserEntries();
    for (const Key &k : keys) {
        std::string entry = std::string(k.shown) + ": " + shown(base.sub(k.folder));
        EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), entry)) << entry;
    }
    ASSERT_GE(installer.selectedEntry(), 0);
    EXPECT_EQ("Photoshop 2027: " + shown(base.sub("PS 210")), entries[installer.selectedEntry()]);
    EXPECT_EQ(1602u, installer.closeAndWait());
}

// A click of the left button at a point of the screen.
static void clickAt(POINT at)
{
    SetCursorPos(at.x, at.y);
    INPUT input[2] = {};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof *input);
}

// The chooser's dropped list: a window of its own on the installer's thread.
static BOOL CALLBACK findDroppedList(HWND window, LPARAM found)
{
    char name[32] = "";
    if (IsWindowVisible(window) && GetClassNameA(window, name, sizeof name) && !lstrcmpiA(name, "ComboLBox")) {
        *(HWND *)found = window;
        return FALSE;
    }
    return TRUE;
}

// A labelled entry of 200 characters: the dropped list is wider than the
// field, as far as the work area lets it, and the window shown is that wide;
// a reader is given the entry whole.
TEST_F(HostFoldersInstaller, LongEntryWidensTheDroppedList)
{
    const std::string label = "Photoshop 2027: ";
    std::string folder = base.sub("Plug-ins For Many Filters\\");
    const size_t wanted = 200 - label.size() - strlen("Tarnwick\\") - strlen("\\Plug-ins\\");
    ASSERT_LT(folder.size() + 10, wanted);
    folder += std::string(wanted - folder.size(), 'f') + "\\Plug-ins";
    ASSERT_TRUE(makeFolders(folder));
    ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\210.0", "PluginPath", folder));
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_GE(installer.selectedEntry(), 0);
    const std::string entry = entries[installer.selectedEntry()];
    EXPECT_EQ(label + shown(folder), entry);
    EXPECT_EQ(200u, entry.size());

    // Readers are given the whole entry as the chooser's value.
    ScreenReader reader;
    ASSERT_TRUE(reader.open(installer.window()));
    std::string value;
    for (const ReaderItem &item : reader.items())
        if (item.role == ROLE_SYSTEM_COMBOBOX)
            value = item.value;
    EXPECT_EQ(entry, value);

    HWND chooser = installer.chooser();
    RECT field;
    GetWindowRect(chooser, &field);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(chooser, MONITOR_DEFAULTTONEAREST), &monitor));
    clickAt(POINT{field.right - 6, (field.top + field.bottom) / 2});  // the drop button
    ASSERT_TRUE(waitUntil([&] { return SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 20000));
    HWND shown = nullptr;
    EnumThreadWindows(GetWindowThreadProcessId(chooser, nullptr), findDroppedList, (LPARAM)&shown);
    ASSERT_NE(nullptr, shown);
    int dropped = (int)SendMessageA(chooser, CB_GETDROPPEDWIDTH, 0, 0);
    RECT list;
    GetWindowRect(shown, &list);
    clickAt(POINT{field.right - 6, (field.top + field.bottom) / 2});
    EXPECT_TRUE(waitUntil([&] { return SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 20000));
    EXPECT_GT(dropped, field.right - field.left + 100);
    EXPECT_LE(dropped, monitor.rcWork.right - field.left);
    EXPECT_EQ(dropped, list.right - list.left);
    EXPECT_LE(list.right, monitor.rcWork.right);
    EXPECT_EQ(1602u, installer.closeAndWait());
}

// The pixels of a window's client area, as the screen shows them.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> at;
    COLORREF operator()(int x, int y) const { return at[(size_t)y * width + x]; }
};

static Picture windowPicture(HWND window)
{
    Picture p;
    RECT client;
    GetClientRect(window, &client);
    p.width = client.right;
    p.height = client.bottom;
    p.at.assign((size_t)p.width * p.height, 0);
    HDC dc = GetDC(window);
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            p.at[(size_t)y * p.width + x] = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return p;
}

// The chooser's pixels, read from its dialog's (its own window gives none
// to another process).
static Picture chooserPicture(HWND dialog, HWND chooser)
{
    Picture all = windowPicture(dialog), p;
    RECT box;
    GetWindowRect(chooser, &box);
    MapWindowPoints(nullptr, dialog, (POINT *)&box, 2);
    p.width = box.right - box.left;
    p.height = box.bottom - box.top;
    for (int y = box.top; y < box.bottom; y++)
        for (int x = box.left; x < box.right; x++)
            p.at.push_back(x >= 0 && y >= 0 && x < all.width && y < all.height ? all(x, y) : CLR_INVALID);
    return p;
}

// A text as the chooser draws its items: in its font, ink on paper.
static Picture textPicture(HFONT font, const std::wstring &text, COLORREF ink, COLORREF paper)
{
    Picture p;
    HDC screenDC = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screenDC);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE size = {};
    TEXTMETRICW metrics = {};
    GetTextExtentPoint32W(dc, text.c_str(), (int)text.size(), &size);
    GetTextMetricsW(dc, &metrics);
    HBITMAP bitmap = CreateCompatibleBitmap(screenDC, size.cx, metrics.tmHeight);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    SetTextColor(dc, ink);
    SetBkColor(dc, paper);
    RECT all = {0, 0, size.cx, metrics.tmHeight};
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, text.c_str(), (UINT)text.size(), nullptr);
    p.width = size.cx;
    p.height = metrics.tmHeight;
    p.at.assign((size_t)p.width * p.height, 0);
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            p.at[(size_t)y * p.width + x] = GetPixel(dc, x, y);
    SelectObject(dc, oldBitmap);
    SelectObject(dc, oldFont);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screenDC);
    return p;
}

// Whether the shot shows the text somewhere: every pixel of it but its two
// outermost columns each side, where a neighbouring letter's edge may fall.
static bool shows(const Picture &shot, const Picture &text)
{
    const int margin = 2;
    if (text.width <= 2 * margin || text.height <= 0)
        return false;
    for (int y = 0; y + text.height <= shot.height; y++)
        for (int x = 0; x + text.width <= shot.width; x++) {
            bool same = true;
            for (int ty = 0; ty < text.height && same; ty++)
                for (int tx = margin; tx < text.width - margin && same; tx++)
                    same = shot(x + tx, y + ty) == text(tx, ty);
            if (same)
                return true;
        }
    return false;
}

static INT_PTR CALLBACK quietDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A labelled entry of 200 characters, too wide for the field and for the
// widest list the work area holds: both show its host's name and its end,
// the maker's subfolder, with the middle of its path left out; readers are
// given the prompt as the chooser's name and the entry whole, host first;
// the status line shows its folder whole while its row is highlighted.
TEST_F(HostFoldersInstaller, LongEntryShowsItsHostAndItsEnd)
{
    const std::string label = "Photoshop 2027: ";
    std::string folder = base.sub("Plug-ins For Many Filters\\");
    const size_t wanted = 200 - label.size() - strlen("Tarnwick\\") - strlen("\\Plug-ins\\");
    ASSERT_LT(folder.size() + 10, wanted);
    folder += std::string(wanted - folder.size(), 'W') + "\\Plug-ins";
    ASSERT_TRUE(makeFolders(folder));
    ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\210.0", "PluginPath", folder));
    // The pointer goes back where it was, off the window the next test opens.
    POINT before = {0, 0};
    GetCursorPos(&before);
    struct PointerBack {
        POINT at;
        ~PointerBack() { pointTo(at); }
    } back{before};
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
    std::vector<std::string> entries = installer.chooserEntries();
    const int selected = installer.selectedEntry();
    ASSERT_GE(selected, 0);
    const std::string entry = entries[selected];
    ASSERT_EQ(label + shown(folder), entry);
    ASSERT_EQ(200u, entry.size());

    ScreenReader reader;
    ASSERT_TRUE(reader.open(installer.window()));
    ReaderItem chooserItem = reader.item("Select folder where setup will install files:", ROLE_SYSTEM_COMBOBOX);
    ASSERT_NE(0, chooserItem.child) << "the chooser is named by the prompt";
    EXPECT_EQ(entry, chooserItem.value);
    EXPECT_EQ(0u, chooserItem.value.find("Photoshop 2027: ")) << "the host's name is read first";

    // The font the dialog manager makes for the installer's template, which
    // the chooser's items are drawn in.
    HMODULE image = LoadLibraryExA(windowsPathOf(WIDTHS_SETUP_EXE_PATH).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    HRSRC found = FindResourceA(image, "main", (LPCSTR)RT_DIALOG);
    ASSERT_NE(nullptr, found);
    HWND twin = CreateDialogIndirectParamA(GetModuleHandleA(nullptr),
                                           (const DLGTEMPLATE *)LockResource(LoadResource(image, found)), nullptr,
                                           quietDialog, 0);
    ASSERT_NE(nullptr, twin);
    HFONT font = (HFONT)SendMessageA(twin, WM_GETFONT, 0, 0);
    const std::wstring host = L"Photoshop 2027:", end = L"Plug-ins\\Tarnwick\\";
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT), paper = GetSysColor(COLOR_WINDOW);
    const COLORREF lit = GetSysColor(COLOR_HIGHLIGHTTEXT), selection = GetSysColor(COLOR_HIGHLIGHT);

    // The closed field, without the focus: ink on paper.
    HWND chooser = installer.chooser();
    RedrawWindow(chooser, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Picture field = chooserPicture(installer.window(), chooser);
    EXPECT_TRUE(shows(field, textPicture(font, host, ink, paper))) << "the field shows the host's name";
    EXPECT_TRUE(shows(field, textPicture(font, end, ink, paper))) << "the field shows the entry's end";
    EXPECT_FALSE(shows(field, textPicture(font, L"Plug-ins For Many", ink, paper))) << "its middle is left out";

    // The dropped list, the entry's row selected.
    RECT box;
    GetWindowRect(chooser, &box);
    clickAt(POINT{box.right - 6, (box.top + box.bottom) / 2});  // the drop button
    ASSERT_TRUE(waitUntil([&] { return SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 20000));
    HWND list = nullptr;
    EnumThreadWindows(GetWindowThreadProcessId(chooser, nullptr), findDroppedList, (LPARAM)&list);
    ASSERT_NE(nullptr, list);
    const Picture hostLit = textPicture(font, host, lit, selection), endLit = textPicture(font, end, lit, selection);
    EXPECT_TRUE(waitUntil([&] {
        Picture rows = windowPicture(list);
        return shows(rows, hostLit) && shows(rows, endLit);
    }, 10000)) << "the list's row shows the host's name and the entry's end";

    // Hovered, the browse entry's row and then the entry's: the status line
    // shows what each is, the entry's folder whole.
    RECT client;
    GetClientRect(installer.window(), &client);
    const RECT line = computeScreenLayout(client.right, client.bottom).statusLine;
    TextShape background(image, client.right, client.bottom);
    ASSERT_TRUE(background.loaded());
    HFONT statusFont = SkinWindow::createSkinFont(L"MS Sans Serif", 13, 0);
    int rowHeight = (int)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    int top = (int)SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    ASSERT_GT(rowHeight, 0);
    auto rowMiddle = [&](int row) {
        POINT at = {40, (row - top) * rowHeight + rowHeight / 2};
        ClientToScreen(list, &at);
        return at;
    };
    pointTo(rowMiddle((int)entries.size() - 1));
    PixelShape browsing = background.drawn(line.left, line.top, L"Browse for another folder\u2026", line, statusFont);
    EXPECT_TRUE(browsing == shapeOnWindow(installer.window(), background, line, browsing))
        << "over the browse entry, the status line says what it does";
    std::wstring whole(entry.begin() + label.size(), entry.end());
    PixelShape path = background.drawn(line.left, line.top, whole, line, statusFont);
    pointTo(rowMiddle(selected));
    EXPECT_FALSE(path.empty());
    EXPECT_TRUE(path == shapeOnWindow(installer.window(), background, line, path))
        << "over the entry, the status line shows its folder whole";

    clickAt(POINT{box.right - 6, (box.top + box.bottom) / 2});
    EXPECT_TRUE(waitUntil([&] { return SendMessageA(chooser, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 20000));
    PixelShape none;
    EXPECT_TRUE(none == shapeOnWindow(installer.window(), background, line, none))
        << "the list closed, the status line is clear";
    DeleteObject(statusFont);
    DestroyWindow(twin);
    FreeLibrary(image);
    EXPECT_EQ(1602u, installer.closeAndWait());
}

// An installer of no plug-in image lists what it always did, without names.
TEST_F(HostFoldersInstaller, DemoInstallerListsWhatItAlwaysDid)
{
    std::vector<std::string> expected;
    if (ownWidth() == width64)
        expected.push_back(target(base.sub("Photoshop 2025\\Plug-ins")));
    expected.push_back(target(base.sub("PSP\\Plugins")));
    expected.push_back("******** BROWSE ********");
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    EXPECT_EQ(expected, installer.chooserEntries());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Folders made in the case their hosts' installers give them and recorded
// in other cases: an installer of plug-ins shows each as the file system
// spells it, once, and installs where it always did; the demo installer
// shows the capitalised text it always did.
class SpelledFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char *name : {"Program Files (x86)\\Paint.NET\\Effects", "Filtros8bf"})
            ASSERT_TRUE(makeFolders(base.sub(name)));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Paint.NET", "TARGETDIR",
                                        base.sub("PROGRAM FILES (X86)\\PAINT.NET")));
        // One folder in two spellings, from two hosts' records.
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\200.0", "PluginPath",
                                        lowerCopy(base.sub("Filtros8bf"))));
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, "Software\\Corel\\PaintShop Pro\\25\\FileLocations\\PlugIns\\0",
                                   "Dir", base.sub("FILTROS8BF\\")));
    }
    void TearDown() override { SetCurrentDirectoryA("C:\\"); }

    TempFolder base{"sf"};
    ScratchRegistry machine64{KEY_WOW64_64KEY};
    ScratchRegistry user;
};

TEST_F(SpelledFolders, PluginInstallerShowsFoldersAsStoredAndEachOnce)
{
    const std::string filters = storedFolder(base.sub("Filtros8bf")) + "Tarnwick\\";
    const std::string effects = "Paint.NET: " + storedFolder(base.sub("Program Files (x86)\\Paint.NET\\Effects")) +
                                "Tarnwick\\";
    int filtersEntry = -1;
    std::string entry;
    {
        InstallerDriver installer;
        ASSERT_TRUE(installer.start(windowsPathOf(WIDTHS_SETUP_EXE_PATH)));
        std::vector<std::string> entries = installer.chooserEntries();
        EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), effects));
        int spelledEither = 0;
        std::string all;
        for (int i = 0; i < (int)entries.size(); i++) {
            if (lowerCopy(entries[i]).find(lowerCopy(filters)) != std::string::npos)
                spelledEither++;
            if (entries[i].size() >= filters.size() &&
                entries[i].compare(entries[i].size() - filters.size(), filters.size(), filters) == 0)
                filtersEntry = i;
            all += "\n  " + entries[i];
        }
        EXPECT_EQ(1, spelledEither) << all;
        ASSERT_GE(filtersEntry, 0) << filters << " among:" << all;
        entry = entries[filtersEntry];
        EXPECT_EQ(1602u, installer.closeAndWait());
    }
    // Installed where it always was: the folder of both hosts takes every image.
    installInto(filtersEntry, entry);
    expectInstalledFor(canonicalFolder(base.sub("Filtros8bf")) + "Tarnwick\\", noWidth);
}

TEST_F(SpelledFolders, DemoInstallerShowsTheCapitalisedText)
{
    std::vector<std::string> expected = {canonicalFolder(base.sub("Filtros8bf")) + "Tarnwick\\",
                                         "******** BROWSE ********"};
    InstallerDriver installer;
    ASSERT_TRUE(installer.start(setupExePath()));
    EXPECT_EQ(expected, installer.chooserEntries());
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
