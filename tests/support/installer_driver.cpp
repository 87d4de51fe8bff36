#include "installer_driver.h"
#include "folder_browser.h"
#include "base/maker_identity.h"
#include "resources/resource_ids.h"

InstallerDriver::~InstallerDriver()
{
    if (program_.started && program_.waitExit(0) == STILL_ACTIVE) {
        if (IsWindow(window_))
            PostMessageA(window_, WM_COMMAND, IDCANCEL, 0);
        if (program_.waitExit(10000) == STILL_ACTIVE)
            program_.kill();
    }
}

bool InstallerDriver::start(const std::string &exe, const char *title, const std::string &arguments)
{
    if (exe.empty() || !startProgram(program_, exe, arguments))
        return false;
    window_ = waitForWindow(program_.info.dwProcessId, title ? title : installerTitle, 30000);
    chooser_ = window_ ? GetDlgItem(window_, IDC_FOLDER_CHOOSER) : nullptr;
    return chooser_ != nullptr;
}

// Texts come back as UTF-16 across processes under Wine: ask for them so.
std::vector<std::string> InstallerDriver::chooserEntries() const
{
    std::vector<std::string> entries;
    int count = (int)SendMessageW(chooser_, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        WCHAR wide[512] = L"";
        LRESULT length = SendMessageW(chooser_, CB_GETLBTEXTLEN, i, 0);
        if (length >= 0 && length < 512)
            SendMessageW(chooser_, CB_GETLBTEXT, i, (LPARAM)wide);
        char text[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        entries.push_back(text);
    }
    return entries;
}

int InstallerDriver::selectedEntry() const
{
    return (int)SendMessageA(chooser_, CB_GETCURSEL, 0, 0);
}

void InstallerDriver::chooseBrowseEntry()
{
    int count = (int)SendMessageA(chooser_, CB_GETCOUNT, 0, 0);
    SendMessageA(chooser_, CB_SETCURSEL, count - 1, 0);
    static const WORD told[] = {CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP};
    for (WORD code : told)
        PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_FOLDER_CHOOSER, code), (LPARAM)chooser_);
}

std::string InstallerDriver::browseToDesktop()
{
    int count = (int)SendMessageA(chooser_, CB_GETCOUNT, 0, 0);
    chooseBrowseEntry();
    HWND browser = waitForOwnedWindow(window_, "#32770", 20000);
    if (!browser)
        return std::string();
    if (!answerFolderBrowser(browser, IDOK))
        return std::string();
    HWND box = chooser_;
    if (!waitUntil([&] { return !IsWindow(browser) && SendMessageA(box, CB_GETCOUNT, 0, 0) == count + 1; },
                   10000))
        return std::string();
    int picked = count - 1;  // where the browse entry stood
    if (selectedEntry() != picked)
        return std::string();
    return chooserEntries()[picked];
}

bool InstallerDriver::chooserOutOfView() const
{
    RECT box;
    GetWindowRect(chooser_, &box);
    MapWindowPoints(nullptr, window_, (POINT *)&box, 2);
    return box.top == 1000;
}

bool InstallerDriver::installAndWaitFinished(DWORD milliseconds)
{
    PostMessageA(window_, WM_COMMAND, IDOK, 0);
    // The chooser is moved first, then disabled: both make the finished screen.
    return waitUntil([&] { return chooserOutOfView() && !IsWindowEnabled(chooser_); }, milliseconds);
}

DWORD InstallerDriver::closeAndWait(WORD command)
{
    PostMessageA(window_, WM_COMMAND, command, 0);
    return program_.waitExit(20000);
}
