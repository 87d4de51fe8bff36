// A maker whose name is outside ASCII ("Łódź Filters"): its subfolder,
// registry key and preset root carry the name as written where the
// process's code page is UTF-8; built without that code page (as on Windows
// before 10 1903), the installer says what it needs and installs nothing.
// This test program runs under the UTF-8 code page too, so its ...A calls
// write and read the same names.
#include "../discovery/discovery_test_paths.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include <gtest/gtest.h>

namespace {

const char maker[] = "Łódź Filters";
const char title[] = "Łódź Filters Plugins : Installation";
const char browseEntry[] = "******** BROWSE ********";

TEST(MakerName, FolderKeyAndPresetRootCarryTheNameAsWritten)
{
    ASSERT_EQ(65001u, GetACP());
    TempFolder base{"mn"};
    ScratchRegistry registry;
    std::string editor = base.sub("Editor\\Plug-ins");
    ASSERT_TRUE(makeFolders(editor));
    std::string key = std::string("Software\\") + maker + "\\" + uniqueKeyName("mn");
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key + "\\a", "PluginPath", editor));
    const std::string presets = std::string("Software\\") + maker + "\\Pallidor";
    RegDeleteKeyA(HKEY_CURRENT_USER, presets.c_str());

    InstallerDriver installer;
    ASSERT_TRUE(installer.start(windowsPathOf(LODZ_SETUP_EXE_PATH), title));
    std::string target = canonicalFolder(editor) + maker + "\\";
    std::vector<std::string> expected = {target, browseEntry};
    EXPECT_EQ(expected, installer.chooserEntries());
    ASSERT_TRUE(installer.installAndWaitFinished());
    EXPECT_TRUE(fileExists(target + "LanternGlow.8bf")) << target;

    char data[64];
    DWORD size = sizeof data;
    EXPECT_EQ(ERROR_SUCCESS,
              RegGetValueA(HKEY_CURRENT_USER, presets.c_str(), "Portrait01", RRF_RT_REG_BINARY, nullptr, data, &size));
    RegDeleteKeyA(HKEY_CURRENT_USER, presets.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, presets.c_str());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A window of the installer's thread: its message box (the one with the
// box's text, id 0xFFFF) and whether its screen (the folder chooser) came.
struct ThreadWindows {
    HWND box = nullptr;
    bool screen = false;
    std::wstring title, text;
};

BOOL CALLBACK lookAt(HWND window, LPARAM seen)
{
    ThreadWindows &windows = *(ThreadWindows *)seen;
    if (GetDlgItem(window, 1033))
        windows.screen = true;
    HWND text = GetDlgItem(window, 0xFFFF);
    if (text && IsWindowVisible(window)) {
        wchar_t buffer[400] = L"";
        GetWindowTextW(window, buffer, 400);
        windows.title = buffer;
        buffer[0] = 0;
        GetWindowTextW(text, buffer, 400);
        windows.text = buffer;
        windows.box = window;
    }
    return TRUE;
}

std::wstring wide(const char *utf8)
{
    wchar_t text[200] = L"";
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, text, 200);
    return text;
}

TEST(MakerName, WithoutTheUtf8CodePageItSaysWhatItNeedsAndInstallsNothing)
{
    StartedProgram program;
    ASSERT_TRUE(startProgram(program, windowsPathOf(LODZ_SETUP_SYSTEM_CODE_PAGE_EXE_PATH)));
    ThreadWindows seen;
    ASSERT_TRUE(waitUntil(
        [&] {
            seen = ThreadWindows();
            EnumThreadWindows(program.info.dwThreadId, lookAt, (LPARAM)&seen);
            return seen.box != nullptr;
        },
        30000));
    EXPECT_EQ(wide(title), seen.title);
    EXPECT_NE(std::wstring::npos, seen.text.find(wide(maker)));
    EXPECT_NE(std::wstring::npos, seen.text.find(L"Windows 10 version 1903"));
    EXPECT_FALSE(seen.screen);
    PostMessageW(seen.box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0u, program.waitExit(30000));
}

} // namespace
