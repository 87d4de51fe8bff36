// A small window that tells the user what the installer is doing while no
// other window can: during a silent install (/SILENT) and while discovery
// takes long. The title in its frame, one line of text in its middle; it
// asks nothing and takes no input.
#pragma once
#include <windows.h>

struct NoticeWindow {
    HWND window = nullptr;
    HWND line = nullptr;
    bool rightToLeft = false;  // the line in right-to-left reading order

    // Centred on the work area, on top; false when it could not be made.
    bool open(const wchar_t *title, const wchar_t *text);
    void setText(const wchar_t *text);
    void close();
};

// Shows a notice by a thread of its own once the work that follows start()
// has taken longer than `after` milliseconds, and answers its messages
// there, however long a single call of the work takes; stop() takes it away
// again. Nothing is shown for work that ends in time.
struct DelayedNotice {
    enum { showAfter = 1000 };
    const wchar_t *title = nullptr;
    const wchar_t *text = nullptr;
    DWORD after = showAfter;
    bool rightToLeft = false;  // the notice's line reads right to left
    HANDLE finished = nullptr;
    HANDLE thread = nullptr;
    volatile LONG shown = 0;  // the notice appeared

    void start(const wchar_t *noticeTitle, const wchar_t *noticeText);
    void stop();
};
