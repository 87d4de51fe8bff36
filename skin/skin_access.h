// The skin for screen readers: one accessible object for the window's
// client area, served from WM_GETOBJECT, whose children are the items the
// owner lists: the skin's controls, its drawn texts, and child windows that
// speak for themselves. The libraries behind it (oleacc, ole32, oleaut32)
// are loaded when a reader first asks, so a run without one never loads
// them.
#pragma once
#include <windows.h>

struct SkinControl;

struct AccessItem {
    enum { nameSize = 160 };
    long role;             // ROLE_SYSTEM_*
    wchar_t name[nameSize];
    RECT rect;             // client coordinates of the owner
    long state;            // STATE_SYSTEM_*
    const wchar_t *action;       // the default action's name, or none
    const wchar_t *description;  // read after the name and role, or none
    const wchar_t *value;        // what the item holds (a chooser's whole entry), or none
    SkinControl *control;  // what the default action presses, or none
    HWND window;           // a child window with its own accessible object, or none
};

// Fills at most capacity items, always in the same order (a hidden item
// stays, marked invisible), and returns the count.
typedef int (*AccessItemList)(AccessItem *items, int capacity);

// A skin control as a reader item: role, name, place, state and action.
void describeControl(const SkinControl *control, AccessItem &item);
// A line of text drawn at a point in the given font.
// endsAt: the text ends at `at` (a right-to-left screen's), rather than starting there.
void describeText(HWND window, HFONT font, POINT at, const wchar_t *text, bool shown, AccessItem &item,
                  bool endsAt = false);

struct SkinAccess {
    enum { itemCapacity = 40 };
    HWND owner = nullptr;
    AccessItemList list = nullptr;
    long told[itemCapacity] = {};  // each item's state as readers were last told it
    int toldCount = 0;

    // Takes the items' states as what readers know.
    void attach(HWND owner, AccessItemList list);
    // The answer to WM_GETOBJECT: 0 when the object asked for is not the
    // client area's, or the libraries are missing (the system then answers).
    LRESULT answer(WPARAM wParam, LPARAM lParam);
    // The same for the window that holds the keyboard focus for the skin:
    // its client object is the skin control with the focus, so a reader that
    // asks that window hears the control.
    LRESULT answerFocused(WPARAM wParam, LPARAM lParam);
    // EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE and the like, for a control.
    void raise(DWORD event, const SkinControl *control) const;
    int childOf(const SkinControl *control) const;  // 0 when not listed
    // After the screen has changed: EVENT_OBJECT_SHOW or _HIDE for each item
    // that appeared or went, and EVENT_OBJECT_STATECHANGE for each whose
    // state changed otherwise (the focus has its own event). Items with a
    // window of their own are the system's to tell.
    void tellChanges();
};

extern SkinAccess skinAccess;
