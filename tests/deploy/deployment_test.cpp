// A deployable installer run as deployment tools run it, each in a real
// process under Wine: silent installs, exit codes, the Apps & features entry
// read back with the registry tool, the uninstaller removing what the
// installs wrote.
#include "discovery/discovery_test_paths.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <shlobj.h>
#include <string>
#include <string.h>
#include <vector>

namespace {

const char makerName[] = "Programme Saltmere";
const char productName[] = "Фото Фильтры";
const char productId[] = "ProgrammeSaltmere.ФотоФильтры";
const char entryKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string saltmere() { return windowsPathOf(SALTMERE_SETUP_EXE_PATH); }
std::string saltmereNext() { return windowsPathOf(SALTMERE_NEXT_SETUP_EXE_PATH); }

std::string programFiles()
{
    std::string folder = environmentText("ProgramW6432");
    return folder.empty() ? environmentText("ProgramFiles") : folder;
}
std::string productFolder() { return programFiles() + "\\" + makerName + "\\" + productName + "\\"; }
std::string uninstaller() { return productFolder() + "uninstall.exe"; }

// Runs a program to its end; its exit code.
DWORD run(const std::string &exe, const std::string &arguments)
{
    StartedProgram program;
    if (!startProgram(program, exe, arguments))
        return (DWORD)-1;
    return program.waitExit(180000);
}

HKEY openEntry(REGSAM view)
{
    HKEY key = nullptr;
    std::wstring path = wideOf(std::string(entryKey) + productId);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

bool entryExists()
{
    HKEY key = openEntry(KEY_WOW64_64KEY);
    if (key)
        RegCloseKey(key);
    return key != nullptr;
}

std::string entryText(const char *name)
{
    HKEY key = openEntry(KEY_WOW64_64KEY);
    if (!key)
        return "(no entry)";
    wchar_t text[2048] = L"";
    DWORD size = sizeof text - sizeof(wchar_t), type = 0;
    LONG status = RegQueryValueExW(key, wideOf(name).c_str(), nullptr, &type, (BYTE *)text, &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return "(no value)";
    if (type == REG_DWORD)
        return std::to_string(*(DWORD *)text);
    return utf8Of(text);
}

// What the registry tool of this test's width prints for the entry, in the
// 64-bit view (UTF-8 of its output, through a file).
std::string registryToolOutput(const TempFolder &scratch)
{
    std::string out = scratch.sub("reg.txt");
    std::string command = "/c reg query \"HKLM\\" + std::string(entryKey) + productId + "\" /reg:64 > \"" + out + "\"";
    EXPECT_EQ(0u, run("C:\\windows\\system32\\cmd.exe", command));
    std::string bytes;
    readWholeFile(out, bytes);
    // cmd writes the console's code page; the tool's own text is ASCII here
    // but for the product's name, which it writes as UTF-16 or the OEM page.
    return bytes;
}

// The quiet uninstall as the entry records it: the quoted program, then its
// switches.
DWORD runQuietUninstall(const std::string &extra = "")
{
    std::string command = entryText("QuietUninstallString");
    if (command.size() < 2 || command[0] != '"')
        return (DWORD)-1;
    size_t end = command.find('"', 1);
    return run(command.substr(1, end - 1), command.substr(end + 1) + extra);
}

bool presetKeyExists(HKEY hive, const std::string &path, REGSAM view = 0)
{
    HKEY key;
    if (RegOpenKeyExW(hive, wideOf(path).c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A message box of the process (a top-level #32770), polled until it is up.
struct BoxSearch {
    DWORD process;
    HWND found;
};
BOOL CALLBACK findBox(HWND window, LPARAM param)
{
    BoxSearch &s = *(BoxSearch *)param;
    DWORD owner = 0;
    char name[16] = "";
    GetWindowThreadProcessId(window, &owner);
    GetClassNameA(window, name, sizeof name);
    if (owner == s.process && IsWindowVisible(window) && !strcmp(name, "#32770")) {
        s.found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForBox(DWORD process, DWORD milliseconds)
{
    BoxSearch search = {process, nullptr};
    waitUntil(
        [&] {
            EnumWindows(findBox, (LPARAM)&search);
            return search.found != nullptr;
        },
        milliseconds);
    return search.found;
}

std::string boxText(HWND box)
{
    wchar_t text[4000] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 4000);
    return utf8Of(text);
}

// The visible top-level windows of a process while it runs, polled: each
// one's class, title and the text of its first child, seen last.
struct SeenWindow {
    std::string className, title, text;
};
struct WindowPoll {
    DWORD process;
    std::vector<SeenWindow> *seen;
};
BOOL CALLBACK noteWindow(HWND window, LPARAM param)
{
    WindowPoll &p = *(WindowPoll *)param;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != p.process || !IsWindowVisible(window))
        return TRUE;
    SeenWindow w;
    char name[64] = "";
    wchar_t text[400] = L"";
    GetClassNameA(window, name, sizeof name);
    w.className = name;
    GetWindowTextW(window, text, 400);
    w.title = utf8Of(text);
    text[0] = 0;
    if (HWND child = GetWindow(window, GW_CHILD))
        GetWindowTextW(child, text, 400);
    w.text = utf8Of(text);
    // A notice seen the moment it is made, before its line is.
    if (w.className == "InstallNoticeWindow" && w.text.empty())
        return TRUE;
    // Each window once, by its class and what it says: a notice that
    // changes its line is seen with each line's words before the digits.
    std::string words = w.text.substr(0, w.text.find_first_of("0123456789"));
    for (SeenWindow &known : *p.seen)
        if (known.className == w.className && known.text.substr(0, known.text.find_first_of("0123456789")) == words) {
            known = w;
            return TRUE;
        }
    p.seen->push_back(w);
    return TRUE;
}

DWORD runWatchingWindows(const std::string &exe, const std::string &arguments, std::vector<SeenWindow> &seen)
{
    StartedProgram program;
    if (!startProgram(program, exe, arguments))
        return (DWORD)-1;
    WindowPoll poll = {program.info.dwProcessId, &seen};
    waitUntil(
        [&] {
            EnumWindows(noteWindow, (LPARAM)&poll);
            return WaitForSingleObject(program.info.hProcess, 0) == WAIT_OBJECT_0;
        },
        180000);
    return program.waitExit(1000);
}

// Photoshop 2025 and Paint.NET, each recording its folder where it does.
class Deployment : public ::testing::Test {
protected:
    void SetUp() override
    {
        // What a test killed half-way left: its uninstaller, else the key.
        if (entryExists() && runQuietUninstall() != 0) {
            HKEY uninstall;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, entryKey, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &uninstall) ==
                ERROR_SUCCESS) {
                RegDeleteKeyW(uninstall, wideOf(productId).c_str());
                RegCloseKey(uninstall);
            }
        }
        ASSERT_FALSE(entryExists());
        ASSERT_TRUE(makeFolders(photoshop()));
        ASSERT_TRUE(makeFolders(base.sub("paint.net\\Effects")));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\190.0", "PluginPath",
                                        photoshop()));
        ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Paint.NET", "TARGETDIR", base.sub("paint.net")));
    }
    void TearDown() override
    {
        // Whatever a failed test left: the entry and its uninstaller go.
        if (entryExists())
            runQuietUninstall();
        // The clean-up removes the maker's folder last: the next test's
        // install must not make it again in between.
        waitUntil([] { return !folderExists(programFiles() + "\\" + makerName); }, 30000);
        SetCurrentDirectoryA("C:\\");
    }

    std::string photoshop() { return base.sub("Photoshop 2025\\Plug-ins"); }
    std::string paintNet() { return base.sub("paint.net\\Effects"); }
    static std::string inMakerFolder(const std::string &folder) { return folder + "\\" + makerName + "\\"; }
    std::string logText()
    {
        std::string text;
        readWholeFile(log, text);
        return text;
    }

    TempFolder base{"dp"};
    std::string log = base.sub("setup.log");
    ScratchRegistry machine64{KEY_WOW64_64KEY};
};


TEST_F(Deployment, VerySilentInstallsIntoThePreselectedFolderAndRecordsTheEntry)
{
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT /LOG=\"" + log + "\""));
    // Photoshop's folder, the chooser's first entry, gets the 64-bit editor's
    // items; Paint.NET's is left alone.
    std::string target = inMakerFolder(photoshop());
    EXPECT_TRUE(fileExists(target + "Glimmerock X64.8bf"));
    EXPECT_FALSE(fileExists(target + "Glimmerock X86.8bf"));
    EXPECT_TRUE(fileExists(target + "SketchesTextures.8tx"));
    EXPECT_FALSE(folderExists(inMakerFolder(paintNet())));
    std::string text = logText();
    EXPECT_NE(std::string::npos, text.find("installing into: ")) << text;
    EXPECT_NE(std::string::npos, text.find("written: Glimmerock X64.8bf")) << text;
    EXPECT_NE(std::string::npos, text.find("skipped: Glimmerock X86.8bf")) << text;
    EXPECT_NE(std::string::npos, text.find("exit code 0")) << text;

    // One entry, in the 64-bit view whatever the installer's width: none in
    // the 32-bit view.
    HKEY other = openEntry(KEY_WOW64_32KEY);
    EXPECT_EQ(nullptr, other);
    if (other)
        RegCloseKey(other);
    SYSTEMTIME today;
    GetLocalTime(&today);
    char date[16];
    wsprintfA(date, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
    struct {
        const char *name;
        std::string expected;
    } values[] = {
        {"DisplayName", productName},
        {"DisplayVersion", "1.4"},
        {"Publisher", "Saltmere Imaging Ltd"},
        {"UninstallString", "\"" + uninstaller() + "\""},
        {"QuietUninstallString", "\"" + uninstaller() + "\" /VERYSILENT /SUPPRESSMSGBOXES"},
        {"InstallLocation", productFolder()},
        {"DisplayIcon", uninstaller() + ",0"},
        {"InstallDate", date},
        {"URLInfoAbout", "https://saltmere.example/help"},
        {"NoModify", "1"},
        {"NoRepair", "1"},
    };
    for (auto &value : values)
        EXPECT_EQ(value.expected, entryText(value.name)) << value.name;
    // The bytes recorded: the plug-in, the texture; at least 1 KB.
    EXPECT_GE(std::stoul(entryText("EstimatedSize")), 1ul);
    EXPECT_TRUE(fileExists(uninstaller()));

    // The registry tool of this width, in the 64-bit view, finds the same.
    TempFolder scratch("rg");
    std::string shown = registryToolOutput(scratch);
    for (const char *expected : {"DisplayVersion", "1.4", "Saltmere Imaging Ltd", "NoModify", "0x1",
                                 "/VERYSILENT /SUPPRESSMSGBOXES"})
        EXPECT_NE(std::string::npos, shown.find(expected)) << expected << " in\n" << shown;
}

TEST_F(Deployment, SilentSwitchesChooseFolderComponentsOrEveryFolder)
{
    // /DIR: that folder as a browsed one is used (either width: both
    // plug-ins), one missing level made; /COMPONENTS: only those named.
    std::string custom = base.sub("Custom Plug-ins");
    ASSERT_EQ(0u, run(saltmere(), "/SILENT /DIR=\"" + custom + "\" /COMPONENTS=sketches"));
    EXPECT_TRUE(fileExists(custom + "\\SketchesTextures.8tx"));
    EXPECT_FALSE(fileExists(custom + "\\Glimmerock X64.8bf"));
    EXPECT_FALSE(fileExists(custom + "\\Glimmerock X86.8bf"));
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));

    ASSERT_EQ(0u, run(saltmere(), "-verysilent -AllFolders -COMPONENTS=\"Glimmerock, Sketches\""));
    for (const std::string &folder : {photoshop(), paintNet()})
        EXPECT_TRUE(fileExists(inMakerFolder(folder) + "SketchesTextures.8tx")) << folder;
    EXPECT_TRUE(fileExists(inMakerFolder(photoshop()) + "Glimmerock X64.8bf"));
    EXPECT_TRUE(fileExists(inMakerFolder(paintNet()) + "Glimmerock X64.8bf"));
    // Still one entry, whose record now holds all three folders.
    ASSERT_EQ(0u, runQuietUninstall());
    EXPECT_FALSE(fileExists(custom + "\\SketchesTextures.8tx"));
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));
    EXPECT_FALSE(folderExists(inMakerFolder(paintNet())));
    // The folder /DIR made was the install's: it goes when empty.
    EXPECT_FALSE(folderExists(custom));
}

// Each exit code from a real case.
TEST_F(Deployment, ExitCodesOfRealCases)
{
    ASSERT_TRUE(writeWholeFile(base.sub("a file"), "not a folder"));
    EXPECT_EQ(87u, run(saltmere(), "/VERYSILENT /NOSUCHSWITCH"));
    EXPECT_EQ(87u, run(saltmere(), "/VERYSILENT /COMPONENTS=Nothing"));
    EXPECT_EQ(87u, run(saltmere(), "/VERYSILENT /DIR"));
    EXPECT_EQ(1603u, run(saltmere(), "/VERYSILENT /DIR=\"" + base.sub("a file\\Plug-ins") + "\" /LOG=\"" + log + "\""));
    EXPECT_NE(std::string::npos, logText().find("cannot open or make the folder")) << logText();
    EXPECT_NE(std::string::npos, logText().find("exit code 1603")) << logText();

    {
        // Another installer holds the single-instance mutex.
        HANDLE held = CreateMutexA(nullptr, TRUE, " ");
        ASSERT_NE(nullptr, held);
        EXPECT_EQ(1618u, run(saltmere(), "/VERYSILENT"));
        ReleaseMutex(held);
        CloseHandle(held);
    }

    // The user leaves the screen without installing.
    InstallerDriver screen;
    ASSERT_TRUE(screen.start(saltmere(), "Programme Saltmere Plugins : Installation"));
    EXPECT_EQ(1602u, screen.closeAndWait());
    EXPECT_FALSE(entryExists());
}

// A full disk: 112. The disk is an 8 MB tmpfs that CTest mounts inside the
// build tree; the install is of 10 MiB.
TEST_F(Deployment, FullDiskExitsWithItsCode)
{
    std::string small = windowsPathOf(SMALL_DISK_PATH);
    if (!fileExists(small + "\\small-disk-mounted")) {
        std::string reason;
        readWholeFile(windowsPathOf(SMALL_DISK_PATH ".refused"), reason);
        GTEST_SKIP() << "no small disk to fill: "
                     << (reason.empty() ? "it is mounted by CTest (small_disk_mount)" : reason);
    }
    EXPECT_EQ(112u, run(windowsPathOf(LARGE_SETUP_EXE_PATH), "/VERYSILENT /DIR=\"" + small + "\\Full\" /LOG=\"" + log + "\""))
        << logText();
    EXPECT_NE(std::string::npos, logText().find("error 112")) << logText();
    // Its record names what the failed install may have written: its
    // uninstaller takes the entry and the rest away again.
    EXPECT_EQ(0u, run(programFiles() + "\\Tarnwick\\Large Textures\\uninstall.exe", "/VERYSILENT"));
    EXPECT_TRUE(waitUntil([] { return !folderExists(programFiles() + "\\Tarnwick\\Large Textures"); }, 30000));
    EXPECT_FALSE(folderExists(small + "\\Full"));
}

TEST_F(Deployment, UninstallRemovesWhatTwoInstallsWroteAndKeepsAChangedFile)
{
    std::string user = std::string("Software\\") + makerName + "\\Pallidor";
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT"));
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT /DIR=\"" + paintNet() + "\""));
    EXPECT_TRUE(presetKeyExists(HKEY_CURRENT_USER, user));
    // An installer of plug-ins writes the machine's values in both views.
    EXPECT_TRUE(presetKeyExists(HKEY_LOCAL_MACHINE, user, KEY_WOW64_32KEY));
    EXPECT_TRUE(presetKeyExists(HKEY_LOCAL_MACHINE, user, KEY_WOW64_64KEY));
    // The user replaced one texture after the install.
    std::string changed = paintNet() + "\\SketchesTextures.8tx";
    ASSERT_TRUE(writeWholeFile(changed, "the user's own texture"));

    ASSERT_EQ(0u, runQuietUninstall(" /LOG=\"" + log + "\""));
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));
    EXPECT_FALSE(fileExists(paintNet() + "\\Glimmerock X64.8bf"));
    EXPECT_FALSE(fileExists(paintNet() + "\\Glimmerock X86.8bf"));
    std::string kept;
    EXPECT_TRUE(readWholeFile(changed, kept));
    EXPECT_EQ("the user's own texture", kept);
    EXPECT_NE(std::string::npos, logText().find("kept, changed since it was installed")) << logText();
    EXPECT_TRUE(folderExists(paintNet()));
    EXPECT_FALSE(presetKeyExists(HKEY_CURRENT_USER, std::string("Software\\") + makerName));
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY})
        EXPECT_FALSE(presetKeyExists(HKEY_LOCAL_MACHINE, std::string("Software\\") + makerName, view)) << view;
    EXPECT_FALSE(entryExists());
    // The uninstaller and its folders go once it has ended: the maker's
    // folder is the last.
    EXPECT_TRUE(waitUntil([] { return !folderExists(programFiles() + "\\" + makerName); }, 30000));
    EXPECT_FALSE(folderExists(productFolder()));
}

TEST_F(Deployment, HeldFileKeepsTheRecordUntilTheNextUninstall)
{
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT"));
    std::string plugin = inMakerFolder(photoshop()) + "Glimmerock X64.8bf";
    HANDLE held = CreateFileW(wideOf(plugin).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(1603u, runQuietUninstall(" /LOG=\"" + log + "\""));
    EXPECT_NE(std::string::npos, logText().find("could not remove")) << logText();
    EXPECT_TRUE(fileExists(plugin));
    EXPECT_FALSE(fileExists(inMakerFolder(photoshop()) + "SketchesTextures.8tx"));
    EXPECT_TRUE(entryExists());
    EXPECT_TRUE(fileExists(uninstaller()));
    CloseHandle(held);

    EXPECT_EQ(0u, runQuietUninstall());
    EXPECT_FALSE(fileExists(plugin));
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));
    EXPECT_FALSE(entryExists());
    EXPECT_TRUE(waitUntil([] { return !folderExists(productFolder()); }, 30000));
}

TEST_F(Deployment, NewerVersionUpdatesTheSameEntry)
{
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT"));
    EXPECT_EQ("1.4", entryText("DisplayVersion"));
    ASSERT_EQ(0u, run(saltmereNext(), "/VERYSILENT /DIR=\"" + paintNet() + "\""));
    EXPECT_EQ("2.0.1", entryText("DisplayVersion"));
    ASSERT_EQ(0u, runQuietUninstall());
    // Both versions' files went: the record kept the first install's.
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));
    EXPECT_FALSE(fileExists(paintNet() + "\\SketchesTextures.8tx"));
    EXPECT_FALSE(entryExists());
}

// /SILENT shows a small window with the title and the progress, and asks
// nothing; /VERYSILENT shows no window at all. The install takes a while.
TEST_F(Deployment, SilentShowsProgressVerySilentShowsNothing)
{
    std::string slow = windowsPathOf(SLOW_SETUP_EXE_PATH);
    std::string slowUninstaller = programFiles() + "\\Tarnwick\\Slow Textures\\uninstall.exe";
    std::vector<SeenWindow> seen;
    ASSERT_EQ(0u, runWatchingWindows(slow, "/VERYSILENT /DIR=\"" + base.sub("quiet") + "\"", seen));
    EXPECT_TRUE(seen.empty()) << seen.front().className << " " << seen.front().title;
    EXPECT_TRUE(fileExists(base.sub("quiet\\GlimmerockTextures.8tx")));

    seen.clear();
    ASSERT_EQ(0u, runWatchingWindows(slow, "/SILENT /DIR=\"" + base.sub("shown") + "\"", seen));
    ASSERT_EQ(1u, seen.size());
    EXPECT_EQ("Tarnwick Plugins : Installation", seen[0].title);
    EXPECT_EQ(0u, seen[0].text.find("Installing... ")) << seen[0].text;
    EXPECT_TRUE(fileExists(base.sub("shown\\GlimmerockTextures.8tx")));

    seen.clear();
    ASSERT_EQ(0u, runWatchingWindows(slowUninstaller, "/VERYSILENT", seen));
    EXPECT_TRUE(seen.empty()) << seen.front().className;
    EXPECT_FALSE(fileExists(base.sub("shown\\GlimmerockTextures.8tx")));
    EXPECT_TRUE(waitUntil([&] { return !fileExists(slowUninstaller); }, 30000));
}

// The machine's value of a preset record in one registry view.
std::string machinePresetValue(const std::string &key, const char *name, REGSAM view)
{
    HKEY opened;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wideOf(key).c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS)
        return "(no key)";
    char data[256];
    DWORD size = sizeof data, type = 0;
    LONG status = RegQueryValueExA(opened, name, nullptr, &type, (BYTE *)data, &size);
    RegCloseKey(opened);
    return status == ERROR_SUCCESS && type == REG_BINARY ? std::string(data, size) : "(no value)";
}

// Today's hosts beside an old one: Affinity with the settings tree it
// writes in the user's roaming data, Photoshop 2026 (key 200.0) and 2025 in
// the 64-bit view, and Photoshop 7 (32-bit) in the 32-bit view. Each is
// listed with its name and version, and the newest is preselected, on the
// screen and by a silent install, wherever its registry view puts it in
// the list; the install writes the machine's preset values in both views.
TEST_F(Deployment, NewestHostIsPreselected)
{
    ScratchRegistry machine32{KEY_WOW64_32KEY};
    std::string old = base.sub("Photoshop 7.0\\Plug-ins");
    ASSERT_TRUE(makeFolders(old));
    ASSERT_TRUE(machine32.setString(HKEY_LOCAL_MACHINE, "Software\\Adobe\\Photoshop\\7.0\\Plug-ins", "Path", old));
    std::string newest = base.sub("Adobe Photoshop 2026\\Plug-ins");
    ASSERT_TRUE(makeFolders(newest));
    ASSERT_TRUE(machine64.setString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Adobe\\Photoshop\\200.0", "PluginPath", newest));
    char roaming[MAX_PATH] = "";
    ASSERT_EQ(S_OK, SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, roaming));
    const std::string affinity = std::string(roaming) + "\\Affinity\\Affinity\\3.0";
    MadeFolders made;
    ASSERT_TRUE(made.file(affinity + "\\Log.txt", "Affinity started\r\n"));
    ASSERT_TRUE(made.file(affinity + "\\Settings\\PhotoshopPluginsPreferences.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Settings "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                          "xsi:type=\"Serif.Interop.Persona.Settings.PhotoshopPluginsSettings\">\r\n"
                          "\t<Directories />\r\n</Settings>"));
    {
        InstallerDriver screen;
        ASSERT_TRUE(screen.start(saltmere(), "Programme Saltmere Plugins : Installation"));
        std::vector<std::string> entries = screen.chooserEntries();
        // The chooser's entry of a host's folder: as the file system spells
        // it, then the maker's subfolder.
        auto shownFolder = [](const std::string &folder) { return storedFolder(folder) + makerName + "\\"; };
        auto listed = [&](const std::string &entry) {
            return std::find(entries.begin(), entries.end(), entry) != entries.end();
        };
        const std::string newestEntry = "Photoshop 2026: " + shownFolder(newest);
        EXPECT_TRUE(listed(newestEntry));
        EXPECT_TRUE(listed("Photoshop 2025: " + shownFolder(photoshop())));
        EXPECT_TRUE(listed("Photoshop 7.0: " + shownFolder(old)));
        EXPECT_TRUE(listed("Affinity: " + shownFolder(affinity + "\\Plugins")));
        int selected = screen.selectedEntry();
        ASSERT_GE(selected, 0);
        ASSERT_LT(selected, (int)entries.size());
        EXPECT_EQ(newestEntry, entries[selected]);
        // The 32-bit installer lists its own view's Photoshop 7 first.
        if (sizeof(void *) == 4)
            EXPECT_EQ(0u, entries[0].find("Photoshop 7.0: ")) << entries[0];
        EXPECT_EQ(1602u, screen.closeAndWait());
    }
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT"));
    EXPECT_TRUE(fileExists(inMakerFolder(newest) + "SketchesTextures.8tx"));
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));
    EXPECT_FALSE(folderExists(inMakerFolder(old)));
    EXPECT_FALSE(folderExists(affinity + "\\Plugins"));
    // The machine's preset values, read back in each view: the block's
    // first and last records, 64 times 'A' and 64 times 'L'.
    const std::string presets = std::string("Software\\") + makerName + "\\Pallidor";
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        EXPECT_EQ(std::string(64, 'A'), machinePresetValue(presets, "Portrait01", view)) << view;
        EXPECT_EQ(std::string(64, 'L'), machinePresetValue(presets, "Portrait12", view)) << view;
    }
}

// A search that takes long (thousands of PaintShop Pro version keys for
// the vendor scan to read) shows a notice that says so: before the screen,
// and in /SILENT before the progress; /VERYSILENT shows nothing.
TEST_F(Deployment, LongSearchShowsItsNotice)
{
    // Enough for the search to last seconds, well past the notice's delay,
    // so the notice stays long enough to be seen on a loaded machine.
    ScratchRegistry user;
    for (int n = 0; n < 5000; n++)
        ASSERT_TRUE(user.setString(HKEY_CURRENT_USER,
                                   "Software\\Corel\\PaintShop Pro\\" + std::to_string(100000 + n) +
                                       "\\FileLocations\\PlugIns\\0",
                                   "Dir", "C:\\Nowhere\\" + std::to_string(n)));
    std::vector<SeenWindow> seen;
    DWORD began = GetTickCount();
    ASSERT_EQ(0u, runWatchingWindows(saltmere(), "/VERYSILENT", seen));
    // No assertion on time: the figure tells what the notice is for.
    printf("discovery of 5,000 version keys, a /VERYSILENT run: %lu ms\n", GetTickCount() - began);
    EXPECT_TRUE(seen.empty()) << seen.front().text;

    seen.clear();
    ASSERT_EQ(0u, runWatchingWindows(saltmere(), "/SILENT /DIR=\"" + paintNet() + "\"", seen));
    std::vector<std::string> texts;
    for (const SeenWindow &w : seen)
        texts.push_back(w.text.substr(0, w.text.find_first_of("0123456789")));
    EXPECT_EQ((std::vector<std::string>{"Looking for image editors...", "Installing... "}), texts);

    // On the screen: the notice first, then the screen with its list.
    StartedProgram screen;
    ASSERT_TRUE(startProgram(screen, saltmere()));
    HWND notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = FindWindowW(L"InstallNoticeWindow", nullptr)) != nullptr; }, 60000));
    // The screen is a dialog; the notice, of the same title, is not.
    HWND window = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (window = FindWindowW(L"#32770", L"Programme Saltmere Plugins : Installation")) != nullptr; },
        120000));
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(notice); }, 10000));
    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(1602u, screen.waitExit(30000));
}

// Interactively: /? shows the switches, a bad switch is named in a box, and
// the uninstaller asks once, in the user's language, then says what it did.
TEST_F(Deployment, BoxesOfAnInteractiveRun)
{
    struct {
        const char *arguments;
        const char *said;
        DWORD code;
    } cases[] = {
        {"/?", "/VERYSILENT", 0},
        {"/HELP", "/COMPONENTS=\"Glimmerock,Sketches\"", 0},
        {"/DIR=C:\\x /BOGUS=1", "/BOGUS=1", 87},
        {"/COMPONENTS=Lanterns", "/COMPONENTS=Lanterns", 87},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        StartedProgram setup;
        ASSERT_TRUE(startProgram(setup, saltmere(), c.arguments));
        HWND box = waitForBox(setup.info.dwProcessId, 60000);
        ASSERT_NE(nullptr, box);
        EXPECT_NE(std::string::npos, boxText(box).find(c.said)) << boxText(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(c.code, setup.waitExit(30000));
    }
    EXPECT_FALSE(entryExists());

    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT"));
    {
        StartedProgram remover;
        ASSERT_TRUE(startProgram(remover, uninstaller()));
        HWND question = waitForBox(remover.info.dwProcessId, 60000);
        ASSERT_NE(nullptr, question);
        EXPECT_EQ("Remove Фото Фильтры from every editor it was installed into?", boxText(question));
        PostMessageA(question, WM_COMMAND, IDNO, 0);
        EXPECT_EQ(1602u, remover.waitExit(30000));
    }
    EXPECT_TRUE(entryExists());
    EXPECT_TRUE(fileExists(inMakerFolder(photoshop()) + "SketchesTextures.8tx"));
    {
        StartedProgram remover;
        ASSERT_TRUE(startProgram(remover, uninstaller()));
        HWND question = waitForBox(remover.info.dwProcessId, 60000);
        ASSERT_NE(nullptr, question);
        PostMessageA(question, WM_COMMAND, IDYES, 0);
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(question); }, 10000));
        HWND result = waitForBox(remover.info.dwProcessId, 60000);
        ASSERT_NE(nullptr, result);
        EXPECT_EQ("Фото Фильтры was removed.", boxText(result));
        PostMessageA(result, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0u, remover.waitExit(30000));
    }
    EXPECT_FALSE(entryExists());
    EXPECT_FALSE(folderExists(inMakerFolder(photoshop())));
}

// The uninstaller's question in the user's language: German under de_DE
// (the test runs there too), English where the installer carries none.
TEST_F(Deployment, UninstallerAsksInTheUsersLanguage)
{
    ASSERT_EQ(0u, run(saltmere(), "/VERYSILENT"));
    StartedProgram remover;
    ASSERT_TRUE(startProgram(remover, uninstaller()));
    HWND question = waitForBox(remover.info.dwProcessId, 60000);
    ASSERT_NE(nullptr, question);
    bool german = environmentText("TARNWICK_WINE_LOCALE").rfind("de_DE", 0) == 0;
    EXPECT_EQ(german, PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN);
    std::string expected = german ? "Фото Фильтры aus allen Bildbearbeitungsprogrammen entfernen, in die es installiert wurde?"
                               : "Remove Фото Фильтры from every editor it was installed into?";
    EXPECT_EQ(expected, boxText(question));
    PostMessageA(question, WM_COMMAND, IDNO, 0);
    EXPECT_EQ(1602u, remover.waitExit(30000));
}

// The demo installer keeps to what it always did: its command line is not
// read, it shows its screen, installs when told to and exits with 0,
// writing neither an entry nor an uninstaller. (The tests' deployable
// installers of the default maker share its product id: their entry goes
// first.)
TEST(DemoInstaller, IgnoresItsCommandLine)
{
    std::string id = std::string(entryKey) + "Tarnwick.TarnwickPlugins";
    std::string demoUninstaller = programFiles() + "\\Tarnwick\\Tarnwick Plugins\\uninstall.exe";
    if (fileExists(demoUninstaller))
        ASSERT_EQ(0u, run(demoUninstaller, "/VERYSILENT"));
    ASSERT_TRUE(waitUntil([&] { return !fileExists(demoUninstaller); }, 30000));
    InstallerDriver demo;
    ASSERT_TRUE(demo.start(setupExePath(), nullptr, "/VERYSILENT /NOSUCHSWITCH /DIR=C:\\Nowhere"));
    std::string folder = demo.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(demo.installAndWaitFinished());
    EXPECT_EQ(0u, demo.closeAndWait());
    EXPECT_TRUE(fileExists(folder + "GlimmerockDemo.8bf"));
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, id.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key));
    EXPECT_FALSE(fileExists(demoUninstaller));
    EXPECT_FALSE(folderExists("C:\\Nowhere"));
}

}  // namespace
