// The keyboard for the skin's controls. They are not windows, so one child
// window without area takes the keyboard focus for all of them: it keeps
// which control has it, moves it with Tab and Shift+Tab (and the arrows),
// presses it with Space or Enter, and has the focus mark drawn once the
// keyboard has been used, as the system's dialogs do.
#pragma once
#include <windows.h>

struct SkinControl;
struct SkinWindow;

// Posted to the holder: press the control at this place of the order, as
// Space would (a screen reader's default action).
#define WM_SKIN_PRESS (WM_USER + 0x101)
// Posted to the holder when it takes the focus: the reader is told which
// control has it after the system has told of the holder itself.
#define WM_SKIN_TELL_FOCUS (WM_USER + 0x102)

struct SkinFocus {
    enum { capacity = 24 };
    SkinWindow *skin = nullptr;
    HWND owner = nullptr;   // the dialog
    HWND holder = nullptr;  // has the keyboard focus while a skin control has it
    SkinControl *order[capacity] = {};  // the Tab order; not owned
    int count = 0;
    int current = -1;       // the place in order of the control with the focus
    bool marksShown = false;
    int held = -1;          // the control that Space is held on
    // Told whenever the focus comes to a control (for screen readers).
    void (*focusMoved)(SkinControl *control) = nullptr;

    // The holder comes last in the owner's Tab order: after every control
    // of the template.
    bool create(SkinWindow *skin, HWND owner, int id);
    void destroy();
    void setOrder(SkinControl *const *controls, int count);
    SkinControl *focused() const;
    int indexOf(const SkinControl *control) const;
    bool focusable(int index) const;
    bool hasKeyboardFocus() const { return holder && GetFocus() == holder; }

    // Puts the keyboard focus on that control (or on the first that can take
    // it, when that one cannot).
    void focusControl(SkinControl *control);
    // Tab (+1) and Shift+Tab (-1): past the last control the focus goes on
    // to the owner's next window that takes it.
    void move(int direction, bool leaveSkin);
    void press(int index);  // Space down and up, at once
    // In the paint cycle, after everything else, clipped to the painted area.
    void drawMark(HDC dc, const RECT &painted) const;
    // Two pixels round the focused control, but never over another control
    // that can take the focus, and never past the window's edge.
    bool markRect(RECT &rect) const;
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int nextFocusable(int from, int direction) const;
    void setCurrent(int index);
    void invalidateMark() const;
    void keyPress(int index, bool down);
    void cancelHeld();
};

extern SkinFocus skinFocus;
