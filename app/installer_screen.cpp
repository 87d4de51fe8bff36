#include "installer_screen.h"
#include "component_table.h"
#include "installer_state.h"
#include "screen_layout.h"
#include "payload/exclusion_list.h"
#include "resources/resource_ids.h"
#include "skin/bitmap_button.h"
#include "skin/link_label.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_window.h"
#include "skin/value_selector.h"
#include <shellapi.h>

// Commands the skin controls post.
enum {
    commandClose = 2,
    commandInstall = 219,
    commandOpenPage = 1029,
    commandSelection = 2000,
};

// The dialog's plain pointers to its controls; the surface owns them.
struct InstallerScreen {
    enum { exitSlot, installSlot, finishSlot, linkSlot, logoSlot, buttonSlotCount };
    enum { selectorSlotCount = componentSlotCount };
    SkinWindow *skin;
    ScreenLayout layout;
    SkinControl *buttonSlots[buttonSlotCount];
    ValueSelector *selectorSlots[selectorSlotCount];

    BitmapButton *installButton() const { return (BitmapButton *)buttonSlots[installSlot]; }
    int selectedSum() const;
};

static InstallerScreen screen;

// Every check box can be a control of the surface and, deselected, an
// exclusion.
static_assert((int)InstallerScreen::buttonSlotCount + InstallerScreen::selectorSlotCount <=
                  (int)SkinSurface::controlCapacity,
              "the surface's control table holds every slot");
static_assert((int)InstallerScreen::selectorSlotCount <= (int)ExclusionList::capacity,
              "every component can be excluded");

void createInstallerSkin(HINSTANCE instance)
{
    screen.skin = new SkinWindow(&skinSurface, instance);
}

// Deleting the window object releases the controls with the surface.
void releaseInstallerSkin()
{
    if (screen.skin) {
        screen.skin->release();
        delete screen.skin;
        screen.skin = nullptr;
    }
}

const ScreenLayout &installerLayout()
{
    return screen.layout;
}

// The image's component table; none when the resource is missing.
static int loadComponents(HINSTANCE instance, ComponentText *entries, int capacity)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_COMPONENTS), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const char *data = loaded ? (const char *)LockResource(loaded) : nullptr;
    if (!data)
        return 0;
    return readComponentTable(data, SizeofResource(instance, found), entries, capacity);
}

static BitmapButton *makeButton(POINT at, unsigned bitmapId, int commandId, const char *statusText)
{
    RECT origin;
    makeRect(&origin, at.x, at.y, 0, 0);
    return new BitmapButton(&skinSurface, &origin, bitmapId, bitmapId, commandId, statusText, nullptr, nullptr);
}

void initInstallerScreen(HWND dialog)
{
    // Bitmaps made from here on are compatible with the window's DC.
    skinSurface.windowDC = GetDC(dialog);
    RECT provisional = {0, 0, 100, 20};
    screen.skin->attach(dialog, IDB_BACKGROUND, IDCUR_HAND, &provisional);
    statusTextColor = 0xFFFFFF;

    int width = skinSurface.background ? skinSurface.background->width : 0;
    int height = skinSurface.background ? skinSurface.background->height : 0;
    screen.layout = computeScreenLayout(width, height);
    skinSurface.statusLineRect = screen.layout.statusLine;

    for (SkinControl *&slot : screen.buttonSlots)
        slot = nullptr;
    for (ValueSelector *&slot : screen.selectorSlots)
        slot = nullptr;

    const ScreenLayout &l = screen.layout;
    screen.buttonSlots[InstallerScreen::exitSlot] =
        makeButton(l.exitButton, IDB_EXIT_BUTTON, commandClose, "Click to exit");
    screen.buttonSlots[InstallerScreen::installSlot] =
        makeButton(l.installButton, IDB_INSTALL_BUTTON, commandInstall, "Click to begin the installation");
    BitmapButton *finish =
        makeButton(l.finishButton, IDB_FINISH_BUTTON, commandClose, "Click to finish the installation");
    screen.buttonSlots[InstallerScreen::finishSlot] = finish;
    finish->show(false);  // painted once, erased: it waits for the finished look

    RECT linkOrigin;
    makeRect(&linkOrigin, l.link.x, l.link.y, 0, 0);
    screen.buttonSlots[InstallerScreen::linkSlot] =
        new LinkLabel(&skinSurface, &linkOrigin, websiteText, commandOpenPage, linkStatusText);

    BitmapButton *logo = makeButton(l.logo, IDB_LOGO, 1, nullptr);
    screen.buttonSlots[InstallerScreen::logoSlot] = logo;
    logo->directDraw = 1;  // drawn from its middle outwards, straight onto the window
    logo->enabled = 0;
    logo->visible = 0;

    // One check box per component the build lists, each selected; only left
    // and top place a frame, and its caption stands 20 pixels right.
    ComponentText components[InstallerScreen::selectorSlotCount];
    int count = loadComponents(skinSurface.instance, components, InstallerScreen::selectorSlotCount);
    for (int i = 0; i < count; i++) {
        int top = l.selector.y + i * l.selectorStep;
        RECT frame = {l.selector.x, top, l.selector.x + 20, top + 12};
        ValueSelector *selector =
            new ValueSelector(&skinSurface, &frame, IDB_SELECTOR_STRIP, 0x80148000, components[i].caption, 0, -3,
                              components[i].status, commandSelection, 0, components[i].name);
        screen.selectorSlots[i] = selector;
        selector->value = 2;  // selected
    }
}

void returnScreenDC()
{
    if (skinSurface.windowDC)
        ReleaseDC(skinSurface.window, skinSurface.windowDC);
    skinSurface.windowDC = nullptr;
}

void placeInstallerScreen(HWND dialog)
{
    const ScreenLayout &l = screen.layout;
    MoveWindow(GetDlgItem(dialog, IDC_FOLDER_CHOOSER), l.margin, l.chooserY, l.chooserWidth, 10, TRUE);

    // A client area of exactly the background's size, centred where the
    // window was centred.
    int width = skinSurface.background ? skinSurface.background->width : 0;
    int height = skinSurface.background ? skinSurface.background->height : 0;
    RECT outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    int dx = (outer.right - outer.left) - client.right;
    int dy = (outer.bottom - outer.top) - client.bottom;
    MoveWindow(dialog, (2 * outer.left + client.right - width) / 2, (2 * outer.top + client.bottom - height) / 2,
               width + dx, height + dy, TRUE);
}

void paintInstallerScreen()
{
    SkinWindow &skin = *screen.skin;
    skin.beginPaint();
    skin.paintSurface();
    const ScreenLayout &l = screen.layout;
    if (!installFinished) {
        skin.drawText(l.prompt.x, l.prompt.y, folderPromptText);
    } else {
        for (int i = 0; i < 3; i++)
            skin.drawText(l.finishedTextX, l.finishedTextY[i], finishedLines[i]);
    }
    skin.endPaint();
}

int routeScreenMouse(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return screen.skin ? screen.skin->routeMouse(dialog, message, wParam, lParam) : 0;
}

int InstallerScreen::selectedSum() const
{
    int sum = 0;
    for (ValueSelector *selector : selectorSlots)
        if (selector)
            sum += selector->value;
    return sum;
}

// The install button is there while at least one component is selected.
static void onSelectionChanged(HWND dialog)
{
    BitmapButton *install = screen.installButton();
    if (screen.selectedSum()) {
        if (!install->visible)
            install->show(true);
        return;
    }
    if (install->visible)
        install->show(false);
    InvalidateRect(dialog, &install->buttonRect, TRUE);
}

// Commands are sent, not posted: the install runs inside this notification.
void onSkinNotify(HWND dialog, WPARAM commandId)
{
    switch (commandId) {
    case commandClose:
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        break;
    case commandInstall:
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        break;
    case commandOpenPage:
        ShellExecuteA(dialog, "open", installPageAddress, nullptr, nullptr, SW_SHOWMAXIMIZED);
        break;
    case commandSelection:
        onSelectionChanged(dialog);
        break;
    }
}

// Also holds for an IDOK that does not come from the install button.
bool installGateOpen()
{
    BitmapButton *install = screen.installButton();
    return install && install->visible && screen.selectedSum() != 0;
}

void recordExclusions(ExclusionList &exclusions)
{
    for (ValueSelector *selector : screen.selectorSlots)
        if (selector && selector->value == 0)
            exclusions.add(selector->componentName);
}

// Fields only: the install command invalidates the window afterwards.
void applyFinishedLook()
{
    for (SkinControl *control : screen.buttonSlots)
        if (control)
            control->enabled = control->visible = 0;
    for (ValueSelector *selector : screen.selectorSlots)
        if (selector)
            selector->enabled = selector->visible = 0;
    SkinControl *link = screen.buttonSlots[InstallerScreen::linkSlot];
    SkinControl *finish = screen.buttonSlots[InstallerScreen::finishSlot];
    SkinControl *logo = screen.buttonSlots[InstallerScreen::logoSlot];
    link->enabled = link->visible = 1;
    finish->enabled = finish->visible = 1;
    logo->visible = 1;  // never enabled: the logo takes no clicks
}

void enlargeScreenFont()
{
    if (normalFont)
        DeleteObject(normalFont);
    normalFont = SkinWindow::createSkinFont("ms sans serif", 16, 0);
}
