// Answers a modal window (folder browser, message box) that the code under
// test opens on this thread: a second thread waits for it, notes its title
// and text, and posts a command to it.
#pragma once
#include <windows.h>
#include <string>

class WindowWatcher {
public:
    WindowWatcher(HWND owner, WORD command);
    ~WindowWatcher();  // waits for the thread
    int seen() const { return seen_; }
    std::string title() const { return title_; }
    std::string text() const { return text_; }

private:
    static DWORD WINAPI run(void *self);
    HWND owner_;
    WORD command_;
    HANDLE thread_;
    volatile LONG stop_ = 0;
    volatile LONG seen_ = 0;
    std::string title_, text_;
};
