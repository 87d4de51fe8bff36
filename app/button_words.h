// Which pictures the screen's buttons are drawn from, and their words: the
// wordless pictures with the language's word drawn over them, or pictures
// that carry their words themselves where those are the words shown.
#pragma once
#include <stddef.h>
#include <windows.h>

// The screen's three buttons, in the order of the worded buttons' lines.
enum { buttonExit, buttonInstall, buttonFinish, buttonWordCount };

// Whether the worded buttons speak the words shown: `data` (size bytes,
// IDR_WORDED_BUTTONS's text) starts with "*", or its lines are those words, Exit's,
// Install's and Finish's in that order (a line end of \n or \r\n). No data:
// there are no worded buttons.
bool wordedButtonsSpeak(const char *data, size_t size, const wchar_t *const shown[buttonWordCount]);

// The ink of each button's word on the kit's pictures: dark on gold, white
// on steel.
COLORREF buttonWordColor(int button);
