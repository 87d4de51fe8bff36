#pragma once
#include <windows.h>

// A long install keeps its window answering: paint and system messages are
// handled between slices of the files, what the user types or clicks
// meanwhile is dropped (it was meant for a screen that is no longer there),
// and after about half a second the status line tells how far it is, a bar
// above it shows the bytes written, and the controls look and are disabled.
// A short install (the demo's takes milliseconds) is over before then and
// looks as if nothing of this were there.
struct InstallProgress {
    enum {
        pumpInterval = 50,   // ms between two looks at the message queue
        showAfter = 500,     // ms before the status line tells anything
    };
    HWND dialog = nullptr;
    DWORD started = 0;
    DWORD lastPump = 0;
    int shownPercent = -1;  // -1: nothing shown yet

    void begin(HWND window);
    // Bytes written so far, of all; may pump messages and draw the line.
    void report(unsigned long long done, unsigned long long total);
    // Drops the input that arrived during the install, clears the line and
    // the bar, and gives the controls back.
    void end();
    static void onReport(void *context, unsigned long long done, unsigned long long total);
};

// Whole percent of the work done, 0 to 100, for any sizes.
int progressPercent(unsigned long long done, unsigned long long total);
// The status line's text for that percent: the language's template, its
// {percent} filled. False when it did not fit (it is then cut).
bool progressText(wchar_t *field, size_t capacity, const wchar_t *pattern, int percent);
// A message the user's keyboard or mouse made inside the window's client
// area: dropped during an install. The frame's own mouse messages pass, so
// the window can still be moved; its close box asks the dialog, which says
// no until the install is over.
bool isUserInput(UINT message);
// Removes, unhandled, the keyboard and mouse messages waiting for the thread.
void discardUserInput();
