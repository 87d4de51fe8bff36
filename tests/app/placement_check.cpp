// Starts the installer in this prefix and display and checks where its
// window ends up: centred on the work area of its monitor and wholly on it
// along each side that fits, its left or top edge on it along one that does
// not. Prints what it measured. Run by placement_test.sh at each DPI and
// screen, with the size of the background at that DPI's scale.
// usage: placement_check DPI WIDTH HEIGHT
#include "support/installer_driver.h"
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    int wantDpi = argc > 3 ? atoi(argv[1]) : 0, width = argc > 3 ? atoi(argv[2]) : 0;
    int height = argc > 3 ? atoi(argv[3]) : 0;
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    InstallerDriver installer;
    if (!installer.start(setupExePath())) {
        printf("FAILED: the installer's window did not appear\n");
        return 1;
    }
    // Placed before it is shown; wait for the final size all the same.
    HWND window = installer.window();
    waitUntil([&] {
        RECT client;
        GetClientRect(window, &client);
        return IsWindowVisible(window) && client.right == width && client.bottom == height;
    }, 10000);
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &work = monitor.rcWork;
    printf("DPI %d; work area (%ld, %ld) to (%ld, %ld); window (%ld, %ld) to (%ld, %ld), client %ld x %ld\n", dpi,
           work.left, work.top, work.right, work.bottom, frame.left, frame.top, frame.right, frame.bottom,
           client.right, client.bottom);
    int failures = 0;
    auto check = [&](bool holds, const char *what) {
        if (!holds) {
            printf("FAILED: %s\n", what);
            failures++;
        }
    };
    check(dpi == wantDpi, "the display has the DPI asked for");
    check(client.right == width && client.bottom == height, "the client area is the background's size");
    check(frame.left >= work.left && frame.top >= work.top, "the window's top left corner is on the work area");
    if (frame.right - frame.left <= work.right - work.left) {
        check(frame.right <= work.right, "the window lies wholly across the work area");
        check(abs((frame.left + frame.right) - (work.left + work.right)) <= 1, "the window is centred across");
    } else {
        check(frame.left == work.left, "the window wider than the work area starts at its left edge");
    }
    if (frame.bottom - frame.top <= work.bottom - work.top) {
        check(frame.bottom <= work.bottom, "the window lies wholly down the work area");
        check(abs((frame.top + frame.bottom) - (work.top + work.bottom)) <= 1, "the window is centred down");
    } else {
        check(frame.top == work.top, "the window taller than the work area starts at its top edge");
    }
    installer.closeAndWait();
    return failures ? 1 : 0;
}
