#include "window_watcher.h"
#include "support/folder_browser.h"
#include <vector>

WindowWatcher::WindowWatcher(HWND owner, WORD command, int ownerCommands)
    : owner_(owner), command_(command), ownerCommands_(ownerCommands)
{
    thread_ = CreateThread(nullptr, 0, run, this, 0, nullptr);
}

WindowWatcher::~WindowWatcher()
{
    InterlockedExchange(&stop_, 1);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

struct OwnedSearch {
    HWND owner;
    const std::vector<HWND> *answered;
    HWND found;
};

static BOOL CALLBACK findOwnedDialog(HWND window, LPARAM param)
{
    OwnedSearch &search = *(OwnedSearch *)param;
    char className[32];
    for (HWND done : *search.answered)
        if (done == window)
            return TRUE;
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window) &&
        GetClassNameA(window, className, sizeof className) && !lstrcmpA(className, "#32770")) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Answers every such window until told to stop; one that is still closing
// is not counted twice, and a second one opened meanwhile is answered too.
DWORD WINAPI WindowWatcher::run(void *param)
{
    WindowWatcher &self = *(WindowWatcher *)param;
    std::vector<HWND> answered;
    while (!self.stop_) {
        OwnedSearch search = {self.owner_, &answered, nullptr};
        EnumWindows(findOwnedDialog, (LPARAM)&search);
        if (search.found) {
            if (self.seen_ == 0) {
                char text[1024] = "";
                GetWindowTextA(search.found, text, sizeof text);
                self.title_ = text;
                text[0] = 0;
                GetDlgItemTextA(search.found, 0xFFFF, text, sizeof text);  // a message box's text
                self.text_ = text;
                for (int i = 0; i < self.ownerCommands_; i++)
                    PostMessageA(self.owner_, WM_COMMAND, IDOK, 0);
            }
            InterlockedIncrement(&self.seen_);
            answered.push_back(search.found);
            answerFolderBrowser(search.found, self.command_);
        }
        Sleep(10);
    }
    return 0;
}
