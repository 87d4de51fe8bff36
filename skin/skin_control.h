// The base of the skin's controls: status text and the shared status line,
// the enabled and visible switches, repaint outside the paint cycle, and the
// notification a control posts to its window.
#pragma once
#include <windows.h>

struct SkinSurface;

// Posted (never sent) to the window that received the mouse message; wParam
// is the control's command id, lParam 0.
#define WM_SKIN_NOTIFY (WM_USER + 0x100)

// What a screen reader is told about a control: its kind, name, place and,
// for a check box, whether it is checked.
struct ControlDescription {
    enum Kind { pushButton, link, checkButton };
    int kind;
    const wchar_t *name;
    RECT rect;  // client coordinates
    bool checked;
};

// A control registers itself in its surface's table when it is built, and
// the surface owns it from then on (SkinWindow::release deletes it). When the
// table is full the control is refused: `registered` stays 0, the surface
// never routes to, paints or deletes it, and whoever built it deletes it.
// The texts a control is given are UTF-8; it holds them as UTF-16,
// converted once, as GDI and readers take them.
struct SkinControl {
    enum { statusTextSize = 80 };
    wchar_t statusText[statusTextSize];  // UTF-16, converted once from the UTF-8 given
    int enabled;
    int visible;
    int repaintLatch;  // a hidden control has been painted once (erased)
    int statusShown;   // what this control last put into the status line: 0 blank, 1 text
    int commandId;     // 0: nothing is posted
    int dimmed;        // drawn faded and takes no mouse while its window is busy
    SkinSurface *surface;
    int registered;
    // The name a screen reader gives the control when it shows no text of
    // its own (a button drawn from a picture).
    enum { accessNameSize = 60 };
    wchar_t accessName[accessNameSize];

    SkinControl(SkinSurface *surface, const char *statusText);
    // Nonzero when the control took the message: later controls do not see it.
    virtual int handleMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void paint(HDC dc) = 0;
    virtual ~SkinControl();
    // The keyboard's press: down shows the pressed look, up acts as a
    // click does. Nonzero when the control acted.
    virtual int keyPress(HWND window, bool down);
    virtual void describe(ControlDescription &description) const;
    SkinControl(const SkinControl &) = delete;
    SkinControl &operator=(const SkinControl &) = delete;

    void show(bool on);
    void repaint();
    // The normal picture blended halfway into the background, as a control
    // that cannot be used looks, without pictures of its own for that.
    void paintDimmed(HDC dc);
    void showStatus(int state);
    void notify(HWND window) const;

    // x and y from the low and high 16 bits of lParam, unsigned; all four
    // bounds inclusive.
    static int hitTest(const RECT &rect, LPARAM lParam);
};

// Each byte of picture moved halfway towards the byte of background at the
// same place: the dimmed look.
void dimPixels(unsigned char *picture, const unsigned char *background, size_t count);
