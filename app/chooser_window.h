// The folder chooser's window, drawn by the installer: each entry keeps its
// whole text (what is installed into, and what readers are given), and is
// drawn shortened in the middle of its path where it does not fit its
// place (the closed field, or a row of the dropped list), in the look of
// the system's own items. A hidden label with the prompt's words stands
// just before it in the Tab order: the name the system gives it for readers.
// Its dropped list opens above it where there is room, so the status line,
// which shows the highlighted row's folder whole, stays in view.
#pragma once
#include <windows.h>

// The heights of the closed field's item and of the list's rows for a font
// of `fontHeight` pixels (its tmHeight): those of the system's plain
// chooser, which makes an owner-drawn field 6 pixels taller than measured
// and a plain one 4 taller than its font, and its rows as high as the font.
struct ChooserHeights {
    int field;
    int row;
};
ChooserHeights chooserHeights(int fontHeight);

// The dialog's chooser made again, owner-drawn, in `font` (which it then
// uses; the caller keeps it), where it stood, with its entries, selection,
// state and focus: the template's plain box at the start, and the chooser
// of the old DPI after a change of DPI, so that its field and rows are
// measured afresh. `scale` (new DPI over old, as numerator and denominator)
// sizes its dropped list. False, with the old chooser left, when no window
// could be made.
bool remakeChooser(HWND dialog, HFONT font, int scaleTo, int scaleFrom);
// The label before the chooser, made once, with the prompt's words.
void labelChooser(HWND dialog, const wchar_t *prompt);

// WM_MEASUREITEM and WM_DRAWITEM: true when they were the chooser's.
bool measureChooserItem(HWND dialog, MEASUREITEMSTRUCT &item);
bool drawChooserItem(HWND dialog, const DRAWITEMSTRUCT &item);
