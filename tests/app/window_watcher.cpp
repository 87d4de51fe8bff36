#include "window_watcher.h"

WindowWatcher::WindowWatcher(HWND owner, WORD command) : owner_(owner), command_(command)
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
    HWND found;
};

static BOOL CALLBACK findOwnedDialog(HWND window, LPARAM param)
{
    OwnedSearch &search = *(OwnedSearch *)param;
    char className[32];
    if (GetWindow(window, GW_OWNER) == search.owner && IsWindowVisible(window) &&
        GetClassNameA(window, className, sizeof className) && !lstrcmpA(className, "#32770")) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// Answers every such window until told to stop.
DWORD WINAPI WindowWatcher::run(void *param)
{
    WindowWatcher &self = *(WindowWatcher *)param;
    while (!self.stop_) {
        OwnedSearch search = {self.owner_, nullptr};
        EnumWindows(findOwnedDialog, (LPARAM)&search);
        if (search.found) {
            char text[1024] = "";
            GetWindowTextA(search.found, text, sizeof text);
            self.title_ = text;
            text[0] = 0;
            GetDlgItemTextA(search.found, 0xFFFF, text, sizeof text);  // a message box's text
            self.text_ = text;
            InterlockedIncrement(&self.seen_);
            PostMessageA(search.found, WM_COMMAND, self.command_, 0);
            while (IsWindow(search.found) && !self.stop_)
                Sleep(10);
        }
        Sleep(10);
    }
    return 0;
}
