// Answers the modal windows (folder browser, message box) that the code under
// test opens on this thread: a second thread waits for them, notes the title
// and text of the first, counts them all, and posts a command to each.
#pragma once
#include <windows.h>
#include <string>

class WindowWatcher {
public:
    // `ownerCommands`: how many further IDOKs to post to the owner while the
    // first window is up, before answering it. Posted messages of one thread
    // arrive in order, so the window's own loop has met them all by the time
    // it takes its answer.
    WindowWatcher(HWND owner, WORD command, int ownerCommands = 0);
    ~WindowWatcher();  // waits for the thread
    int seen() const { return seen_; }
    std::string title() const { return title_; }
    std::string text() const { return text_; }

private:
    static DWORD WINAPI run(void *self);
    HWND owner_;
    WORD command_;
    int ownerCommands_;
    HANDLE thread_;
    volatile LONG stop_ = 0;
    volatile LONG seen_ = 0;
    std::string title_, text_;
};
