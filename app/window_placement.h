#pragma once
#include <windows.h>

// Where a window of the given outer size goes on a monitor's work area:
// centred, and, when it is larger than the work area, with its left and top
// edges on it (a window without a caption could not be dragged back).
POINT centredOnWorkArea(SIZE window, const RECT &work);

// Moves the window there, on the work area of the monitor it is nearest to.
void centreOnItsMonitor(HWND window);

// Where a window dragged to `window` stays, on a work area: wholly on it
// when it fits; a larger one spans the whole work area in that direction,
// so every part of it can still be dragged into view.
RECT keptOnWorkArea(const RECT &window, const RECT &work);

// WM_MOVING: the rectangle kept on the work area of the monitor it is
// nearest to.
void keepOnItsMonitor(RECT &proposed);
