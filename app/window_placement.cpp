#include "window_placement.h"

static int centredStart(int length, int workStart, int workEnd)
{
    int room = workEnd - workStart;
    if (length >= room)
        return workStart;
    return workStart + (room - length) / 2;
}

POINT centredOnWorkArea(SIZE window, const RECT &work)
{
    POINT at;
    at.x = centredStart(window.cx, work.left, work.right);
    at.y = centredStart(window.cy, work.top, work.bottom);
    return at;
}

void centreOnItsMonitor(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) &&
        !SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0))
        return;
    SIZE size = {outer.right - outer.left, outer.bottom - outer.top};
    POINT at = centredOnWorkArea(size, monitor.rcWork);
    SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static int keptStart(int start, int length, int workStart, int workEnd)
{
    int lowest = workStart, highest = workEnd - length;
    if (highest < lowest) {
        lowest = highest;
        highest = workStart;
    }
    return start < lowest ? lowest : start > highest ? highest : start;
}

RECT keptOnWorkArea(const RECT &window, const RECT &work)
{
    int width = window.right - window.left, height = window.bottom - window.top;
    RECT kept;
    kept.left = keptStart(window.left, width, work.left, work.right);
    kept.top = keptStart(window.top, height, work.top, work.bottom);
    kept.right = kept.left + width;
    kept.bottom = kept.top + height;
    return kept;
}

void keepOnItsMonitor(RECT &proposed)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromRect(&proposed, MONITOR_DEFAULTTONEAREST), &monitor) &&
        !SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0))
        return;
    proposed = keptOnWorkArea(proposed, monitor.rcWork);
}
