// A small integer value shown as one square frame of a horizontal strip,
// with a caption beside it. Left presses step up, right presses step down,
// wrapping around. In pressed-frame mode the odd values are the pressed looks
// of the even ones, which makes the selector a check box.
#pragma once
#include "skin_control.h"

struct SkinBitmap;

struct ValueSelector : SkinControl {
    enum { captionSize = 40, componentNameSize = 40 };

    int value;                 // the frame shown
    RECT frameRect;            // the frame's square; with the caption's, the hit area
    int modeFlags;
    SkinBitmap *stripImage;    // owned: the frames side by side, each as wide as the strip is high
    int minimum;               // the starting value, and the value after the maximum
    int maximum;
    char componentName[componentNameSize];
    int pressedFrameMode;
    int captionDX;             // caption at (left + captionDX, top - captionDY)
    int captionDY;
    bool captionBefore = false;  // right to left: the caption ends at (right - captionDX), left of the frame
    wchar_t caption[captionSize];
    unsigned stripId;

    // rect: left and top place the frame. maximumArgument above 0 is the
    // maximum; 0 or below turns on pressed-frame mode with its magnitude as
    // the maximum. captionOffset: two halves biased by 0x8000, x high, y low.
    ValueSelector(SkinSurface *surface, const RECT *rect, unsigned stripId, DWORD captionOffset, const char *caption,
                  int minimum, int maximumArgument, const char *statusText, int commandId, int modeFlags,
                  const char *componentName);
    ~ValueSelector() override;

    // The frame's left and top, its strip loaded again at the surface's
    // scale, and the caption's offset (as the constructor takes it).
    void place(int left, int top, DWORD captionOffset);

    int handleMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint(HDC dc) override;
    int keyPress(HWND window, bool down) override;
    void describe(ControlDescription &description) const override;
    // In pressed-frame mode the pressed frame of a value counts as that value.
    bool checked() const { return (pressedFrameMode ? value / 2 : value) != 0; }
    // The frame and the caption beside it.
    RECT extent() const;
    // Inside the frame (inclusive bounds) or on the caption: a click on
    // either toggles the box.
    bool hit(LPARAM lParam) const;

private:
    void step(int delta);
};

// Where a caption `text` large stands beside its frame: from the frame's
// left edge plus dx, or (before it) ending at its right edge less dx, the
// mirror of that; dy above the frame's top either way.
RECT captionPlace(const RECT &frame, int dx, int dy, SIZE text, bool before);
