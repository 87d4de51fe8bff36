#pragma once
#include <windows.h>

struct ExclusionList;
struct ScreenLayout;

// The skinned face of the installer dialog: its controls, layout, painting
// and the commands its controls send.
void createInstallerSkin(HINSTANCE instance);
void releaseInstallerSkin();

// Whether the image's screen pauses at the start of every paint cycle: the
// demo installer does, as it always has; an installer whose payload holds a
// plug-in image paints at once (nothing it draws waits on the pause).
bool screenPausesBeforePaint(HMODULE image);

// Attaches the skin, lays out, builds the controls; false, with nothing
// built, when no background of any carried set can be had (the installer is
// damaged).
bool initInstallerScreen(HWND dialog);
void returnScreenDC();                  // after the chooser is filled
void placeInstallerScreen(HWND dialog); // chooser in place, window sized to the background
void paintInstallerScreen();
// The window moved to a monitor of another DPI (or the DPI changed): the
// suggested rectangle taken, everything drawn and placed at the new scale.
void rescaleInstallerScreen(HWND dialog, int dpi, const RECT *suggested);
int routeScreenMouse(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The window has no caption: its background, where no control is, moves
// it (HTCAPTION); 0 where the system's own answer stands.
LRESULT screenHitTest(HWND dialog, LPARAM lParam);
// Alt+Space opens a system menu of Move and Close.
void offerSystemMenu(HWND dialog);
void onSkinNotify(HWND dialog, WPARAM commandId);

// The status line's text while an install runs (empty: none); it is drawn
// at once and again with every paint until it is cleared.
void showInstallStatus(const wchar_t *text);
// The status line's text while an entry of the chooser is highlighted in its
// dropped list (none or empty: cleared); the install's text goes first.
void showEntryStatus(const wchar_t *text);
// A long install under way: the skin's controls dimmed and deaf, the
// chooser disabled and the bar shown at the percent (drawn again at every
// paint); stopInstallBusy brings all back as it was.
void showInstallBusy(int percent);
void stopInstallBusy();

bool installGateOpen();
void recordExclusions(ExclusionList &exclusions);
void applyFinishedLook();
void enlargeScreenFont();

// The keyboard and screen readers: the skin's controls take the focus after
// the chooser, and one accessible object lists everything on the screen.
void startScreenKeyboard(HWND dialog);
void focusFinishedScreen(HWND dialog);
LRESULT answerScreenReader(WPARAM wParam, LPARAM lParam);

const ScreenLayout &installerLayout();
