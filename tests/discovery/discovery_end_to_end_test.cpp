#include "discovery_test_paths.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <stdio.h>

// The installer started for real in the test prefix, with the registrations
// of several editors seeded beforehand: its folder chooser must list their
// plug-in folders in discovery order. Every key, value and folder the test
// made is removed again, also when an assertion fails.
class DiscoveryEndToEnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        installer.kill();
        SetCurrentDirectoryA("C:\\");
        registry.removeAll();
    }

    std::string folder(const std::string &relative)
    {
        std::string path = base.sub(relative);
        EXPECT_TRUE(makeFolders(path)) << path;
        return path;
    }
    void seed(HKEY hive, const std::string &keyPath, const std::string &name, const std::string &text)
    {
        ASSERT_TRUE(registry.setString(hive, keyPath, name, text)) << keyPath;
    }

    // The combo box texts of another process: the ANSI message would come
    // back as UTF-16 across processes, so the wide one is converted here.
    static std::vector<std::string> chooserEntries(HWND dialog)
    {
        HWND chooser = GetDlgItem(dialog, 1033);
        std::vector<std::string> entries;
        LRESULT count = SendMessageW(chooser, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; i++) {
            LRESULT length = SendMessageW(chooser, CB_GETLBTEXTLEN, i, 0);
            std::wstring wide(length > 0 ? length + 1 : 1, L'\0');
            SendMessageW(chooser, CB_GETLBTEXT, i, (LPARAM)&wide[0]);
            char text[1024] = "";
            WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text, sizeof text, nullptr, nullptr);
            entries.push_back(text);
        }
        return entries;
    }

    ScratchRegistry registry;
    TempFolder base{"ee"};
    StartedProgram installer;
};

TEST_F(DiscoveryEndToEnd, ChooserListsTheEditorsPluginFolders)
{
    const HKEY user = HKEY_CURRENT_USER, machine = HKEY_LOCAL_MACHINE;
    std::string own = folder("Glimmerock");
    std::string photoshopCs = folder("Photoshop CS\\Plug-Ins\\Tarnwick");
    std::string photoshop7 = folder("Photoshop 7.0\\Plug-Ins");
    std::string igrafx = folder("iGrafx\\Plug-Ins");
    std::string paintShop = folder("Paint Shop Pro 8");
    std::string xara = folder("Xara\\Plugins");
    std::string fireworks = folder("Fireworks\\Plug-Ins");
    std::string imaging = folder("Imaging");
    std::string painter = folder("Painter\\Plug-ins");
    ASSERT_TRUE(writeWholeFile(base.sub("Paint Shop Pro 8\\PSP.EXE"), "MZ"));
    std::string settings = std::string(7, '\x11') + "\x80" + (char)painter.size() + painter + '\0' + "end";
    ASSERT_TRUE(writeWholeFile(base.sub("Painter\\painter.set"), settings));

    seed(user, "software\\tarnwick\\Glimmerock", "PlugInFolder", own);
    seed(user, "software\\adobe\\photoshop\\8.0\\PluginPath", "PluginPath", "  " + photoshopCs + "\\");
    seed(machine, "software\\adobe\\photoshop\\7.0", "PluginPath", photoshop7);
    seed(machine, "software\\adobe\\imageready\\7.0", "PluginPath", imaging);
    seed(machine, "software\\corel\\paint shop pro\\9", "Directory2", igrafx);
    seed(machine, "software\\jasc\\paint shop pro\\8\\file locations", "Directory1", paintShop + "\\PSP.EXE");
    seed(machine, "software\\jasc\\paint shop pro\\8\\file locations", "Directory2", photoshop7 + "\\");
    seed(HKEY_USERS, ".default\\software\\xara\\xarax\\plugins", "Path", xara);
    seed(machine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\fireworks.exe", "",
         base.sub("Fireworks\\Fireworks.exe"));
    seed(machine, "Software\\Classes\\PI3.Image\\shell\\open\\command", "",
         "\"" + base.sub("Imaging\\iedit.exe") + "\" \"%1\"");
    seed(machine, "Software\\Classes\\PainterFile\\shell\\open\\command", "",
         "\"" + base.sub("Painter\\Painter.exe") + "\" \"%1\"");

    ASSERT_TRUE(startProgram(installer, setupExePath()));
    HWND dialog = waitForWindow(installer.info.dwProcessId, "Tarnwick Plugins : Installation", 30000);
    ASSERT_TRUE(dialog != nullptr);

    const std::string maker = "Tarnwick\\";
    std::vector<std::string> expected = {
        canonicalFolder(own) + maker,
        canonicalFolder(base.sub("Photoshop CS\\Plug-Ins")) + maker,
        canonicalFolder(photoshop7) + maker,
        canonicalFolder(igrafx),
        canonicalFolder(paintShop) + maker,
        canonicalFolder(xara) + maker,
        canonicalFolder(fireworks) + maker,
        canonicalFolder(imaging) + maker,
        canonicalFolder(painter) + maker,
        "******** BROWSE ********",
    };
    EXPECT_EQ(expected, chooserEntries(dialog));

    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, installer.waitExit(30000));
}

// The maker's key with two links back to itself, a folder proposed twice
// (once through "..") and a drive-relative text: the window comes up with
// the folder listed once. The time it took is printed, not limited.
TEST_F(DiscoveryEndToEnd, LinksDotSegmentsAndDriveRelativeTexts)
{
    const HKEY user = HKEY_CURRENT_USER;
    const std::string maker = "software\\tarnwick";
    std::string good = folder("Good\\Plug-ins");
    folder("Good\\Plug-ins\\Plug-ins");  // where "C:Plug-ins" would lead once the walk has entered Good\Plug-ins
    seed(user, maker + "\\a", "PluginPath", good);
    seed(user, maker + "\\b", "PluginPath", base.sub("Good\\..\\Good\\Plug-ins"));
    seed(user, maker + "\\c", "PluginPath", good.substr(0, 2) + "Plug-ins");
    ASSERT_TRUE(registry.createLink(user, maker + "\\loop 1", maker));
    ASSERT_TRUE(registry.createLink(user, maker + "\\loop 2", maker));

    DWORD started = GetTickCount();
    ASSERT_TRUE(startProgram(installer, setupExePath()));
    HWND dialog = waitForWindow(installer.info.dwProcessId, "Tarnwick Plugins : Installation", 120000);
    ASSERT_TRUE(dialog != nullptr);
    printf("window after %lu ms\n", (unsigned long)(GetTickCount() - started));

    std::vector<std::string> expected = {canonicalFolder(good) + "Tarnwick\\", "******** BROWSE ********"};
    EXPECT_EQ(expected, chooserEntries(dialog));
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, installer.waitExit(30000));
}
