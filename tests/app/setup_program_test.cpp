// The real installer, started as a user would, driven from this process.
#include "resources/resource_ids.h"
#include "support/test_support.h"
#include <gtest/gtest.h>

namespace {

const char title[] = "Tarnwick Plugins : Installation";

// Combo box texts across processes come back as UTF-16 under Wine, so ask
// for them as such.
std::string comboText(HWND combo, int index)
{
    WCHAR wide[512] = L"";
    LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length < 0 || length >= 512)
        return "<bad>";
    SendMessageW(combo, CB_GETLBTEXT, index, (LPARAM)wide);
    char text[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

bool waitFor(bool (*condition)(HWND), HWND window, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    while (!condition(window)) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(20);
    }
    return true;
}

struct SetupProgram : ::testing::Test {
    std::string exe = setupExePath();
    StartedProgram installer;
    HWND window = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(exe.empty());
        ASSERT_TRUE(startProgram(installer, exe));
        window = waitForWindow(installer.info.dwProcessId, title, 30000);
        ASSERT_NE(nullptr, window);
    }
    void TearDown() override
    {
        if (installer.waitExit(0) == STILL_ACTIVE && IsWindow(window))
            PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        if (installer.waitExit(10000) == STILL_ACTIVE)
            installer.kill();
    }
};

TEST_F(SetupProgram, BrowsedFolderReceivesThePayload)
{
    HWND combo = GetDlgItem(window, IDC_FOLDER_CHOOSER);
    ASSERT_NE(nullptr, combo);
    int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
    ASSERT_GE(count, 1);
    EXPECT_EQ("******** BROWSE ********", comboText(combo, count - 1));

    // Choosing the browse entry opens the folder browser; its OK picks the
    // desktop, the one folder it offers without real input.
    SendMessageA(combo, CB_SETCURSEL, count - 1, 0);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_FOLDER_CHOOSER, CBN_SELCHANGE), (LPARAM)combo);
    HWND browser = waitForOwnedWindow(window, "#32770", 20000);
    ASSERT_NE(nullptr, browser);
    char browserTitle[64] = "";
    GetWindowTextA(browser, browserTitle, sizeof browserTitle);
    EXPECT_STREQ("Browse for Folder", browserTitle);
    PostMessageA(browser, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([](HWND b) { return !IsWindow(b); }, browser, 10000));
    ASSERT_TRUE(waitFor([](HWND c) { return SendMessageA(c, CB_GETCOUNT, 0, 0) > 1 &&
                                            SendMessageA(c, CB_GETCURSEL, 0, 0) == SendMessageA(c, CB_GETCOUNT, 0, 0) - 2; },
                        combo, 10000));
    std::string folder = comboText(combo, count - 1);
    ASSERT_TRUE(folderExists(folder)) << folder;
    ASSERT_EQ('\\', folder.back());

    const char *const files[][2] = {
        {"GLIMMEROCK__DEMO.8BF", "GlimmerockDemo.8bf"},
        {"TEXTURES03.8TX", "Textures03.8tx"},
        {"TEXTURES04.8TX", "Textures04.8tx"},
    };
    for (auto &file : files)
        DeleteFileA((folder + file[1]).c_str());

    PostMessageA(window, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([](HWND c) {
        RECT box;
        GetWindowRect(c, &box);
        MapWindowPoints(nullptr, GetParent(c), (POINT *)&box, 2);
        return box.top == 1000;  // the finished screen moves the chooser away
    }, combo, 30000));

    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    const size_t sizes[] = {2891776, 363133, 900156};
    for (int i = 0; i < 3; i++) {
        std::string expected = resourceBytes(image, files[i][0], MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE));
        EXPECT_EQ(sizes[i], expected.size()) << files[i][0];
        std::string written;
        EXPECT_TRUE(readWholeFile(folder + files[i][1], written)) << files[i][1];
        EXPECT_TRUE(written == expected) << files[i][1] << ": " << written.size() << " bytes";
        DeleteFileA((folder + files[i][1]).c_str());
    }
    FreeLibrary(image);

    PostMessageA(window, WM_COMMAND, IDOK, 0);  // finished: IDOK closes
    EXPECT_EQ(0u, installer.waitExit(20000));
}

struct WindowsOf {
    DWORD processId;
    int count;
};

BOOL CALLBACK countWindows(HWND window, LPARAM param)
{
    WindowsOf &of = *(WindowsOf *)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == of.processId && IsWindowVisible(window))
        of.count++;
    return TRUE;
}

TEST_F(SetupProgram, SecondInstanceLeavesQuietly)
{
    StartedProgram second;
    ASSERT_TRUE(startProgram(second, exe));
    EXPECT_EQ(0u, second.waitExit(30000));
    WindowsOf of = {second.info.dwProcessId, 0};
    EnumWindows(countWindows, (LPARAM)&of);
    EXPECT_EQ(0, of.count);
    EXPECT_TRUE(IsWindowVisible(window));  // the first one is untouched

    PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(0u, installer.waitExit(20000));
}

} // namespace
