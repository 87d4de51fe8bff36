#include "installer_screen.h"
#include "chooser_window.h"
#include "button_words.h"
#include "component_table.h"
#include "folder_chooser.h"
#include "installer_state.h"
#include "installer_texts.h"
#include "screen_layout.h"
#include "window_placement.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include "payload/exclusion_list.h"
#include "payload/payload_widths.h"
#include "resources/resource_ids.h"
#include "skin/bitmap_button.h"
#include "skin/link_label.h"
#include "skin/script_font.h"
#include "skin/skin_access.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_focus.h"
#include "skin/skin_scale.h"
#include "skin/skin_window.h"
#include "skin/value_selector.h"
#include <oleacc.h>
#include <wchar.h>
#include <shellapi.h>
#include <windowsx.h>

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
    HWND dialog;
    ScreenLayout layout;
    SkinControl *buttonSlots[buttonSlotCount];
    ValueSelector *selectorSlots[selectorSlotCount];

    wchar_t installStatus[SkinControl::statusTextSize];  // on the status line while installing
    // On the status line while a chooser's entry is highlighted in its list.
    wchar_t entryStatus[pathFieldSize + chooserLabelRoom];
    int startDpi;                           // the window's DPI when it was made
    int chooserDpi;                         // the DPI the chooser was made for
    int busyPercent = -1;                   // the bar's while a long install runs; -1: no bar
    bool chooserHadFocus = false;
    // The chooser's selected entry whole, as readers are given its value.
    wchar_t chooserValue[pathFieldSize + chooserLabelRoom];
    bool fontChosen = false;  // the screen's script font, for this skin's texts
    // The dialog's own font as it came, for the chooser at another DPI, and
    // the chooser's font made from it (none: the dialog's).
    LOGFONTW dialogFont;
    int dialogFontPoints = 0;
    HFONT chooserFont = nullptr;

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
// A language's words for a component fill the check box's own fields.
static_assert((int)ComponentWords::captionSize == (int)ValueSelector::captionSize &&
                  (int)ComponentWords::statusSize == (int)SkinControl::statusTextSize &&
                  (int)componentWordsCount >= (int)InstallerScreen::selectorSlotCount,
              "a component's words fit its check box");

bool screenPausesBeforePaint(HMODULE image)
{
    PayloadWidths widths;
    widths.load(image);
    return widths.widths() == 0;
}

// Each skin's screen starts afresh: nothing of an earlier dialog's stays.
void createInstallerSkin(HINSTANCE instance)
{
    screen = InstallerScreen();
    screen.skin = new SkinWindow(&skinSurface, instance);
    screen.skin->pausesBeforePaint = screenPausesBeforePaint(instance);
}

// Deleting the window object releases the controls with the surface.
void releaseInstallerSkin()
{
    // The controls go with the skin: nothing may point at them afterwards.
    skinFocus.destroy();
    skinAccess.attach(nullptr, nullptr);
    if (screen.skin) {
        screen.skin->release();
        delete screen.skin;
        screen.skin = nullptr;
    }
    if (screen.chooserFont) {
        DeleteObject(screen.chooserFont);
        screen.chooserFont = nullptr;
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

// A wide text into one of the controls' fixed fields.
template <size_t N> static void wideCopyInto(wchar_t (&field)[N], const wchar_t *text)
{
    field[0] = 0;
    wideAppend(field, N, text);
}

// The scale the screen is drawn at for a DPI: never above the largest set
// the installer carries, so an installer of 1x pictures alone stays as it
// was; and never so large that the window would not fit the work area of
// `monitor` (none: not looked at).
static int screenPercent(HINSTANCE instance, int dpi, HWND dialog, HMONITOR monitor)
{
    int carried[knownScaleCount];
    int count = carriedPictureSets(instance, carried);
    int percent = layoutPercent(percentOfDpi(dpi), carried, count);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    PictureSize one;
    if (!monitor || !GetMonitorInfoA(monitor, &info) || !pictureOneSize(instance, IDB_BACKGROUND, one))
        return percent;
    RECT outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    PictureSize room = {(int)(info.rcWork.right - info.rcWork.left) - ((outer.right - outer.left) - client.right),
                        (int)(info.rcWork.bottom - info.rcWork.top) - ((outer.bottom - outer.top) - client.bottom)};
    // A smaller scale that fits may be one made from a larger set.
    int drawable[knownScaleCount];
    int drawableCount = drawableScales(carried, count, drawable);
    return fittingPercent(percent, drawable, drawableCount, one, room);
}

// The screen's pictures, the background first: a way to draw is taken when
// each of them can be had.
static const unsigned screenPictures[] = {IDB_BACKGROUND, IDB_EXIT_BUTTON, IDB_INSTALL_BUTTON,
                                          IDB_FINISH_BUTTON, IDB_LOGO, IDB_SELECTOR_STRIP};

// Held: the first way to draw at the scale whose pictures can all be had;
// else the first whose background can (a picture missing beside it is drawn
// as none, as it always was); else `current`, the way the screen is drawn
// now, when there is one. False when no background can be had at all: the
// installer is damaged.
static bool holdScreenPictures(PictureSetHold &hold, int percent, const PictureChoice *current,
                               PictureChoice &chosen)
{
    HINSTANCE instance = skinSurface.instance;
    int carried[knownScaleCount];
    int count = carriedPictureSets(instance, carried);
    PictureChoice choices[knownScaleCount + 1];
    int choiceCount = pictureChoices(percent, carried, count, choices, knownScaleCount);
    if (current)
        choices[choiceCount++] = *current;
    const int pictureCount = (int)(sizeof screenPictures / sizeof *screenPictures);
    int backgroundOnly = -1;
    for (int i = 0; i < choiceCount; i++) {
        if (hold.take(instance, skinSurface.windowDC, screenPictures, pictureCount, choices[i])) {
            chosen = choices[i];
            return true;
        }
        if (backgroundOnly < 0 && hold.has(0))
            backgroundOnly = i;
    }
    hold.release();
    if (backgroundOnly < 0)
        return false;
    chosen = choices[backgroundOnly];
    hold.take(instance, skinSurface.windowDC, screenPictures, pictureCount, chosen);
    return true;
}

// A caption stands 20 pixels (at 1x) right of its check box, level with it.
static DWORD captionOffset(const ScreenLayout &l)
{
    return 0x80008000u + ((DWORD)scaleLength(20, l.percent) << 16);
}

// Right to left, the frame stands at its mirrored place, its caption before it.
static void mirrorSelector(ValueSelector *selector)
{
    const ScreenLayout &l = screen.layout;
    RECT &frame = selector->frameRect;
    selector->captionBefore = l.rightToLeft;
    OffsetRect(&frame, placedLeft(l, l.sidePanel, frame.left, frame.right - frame.left) - frame.left, 0);
}

static BitmapButton *makeButton(POINT at, unsigned bitmapId, int commandId, const wchar_t *statusText)
{
    RECT origin;
    makeRect(&origin, at.x, at.y, 0, 0);
    BitmapButton *button = new BitmapButton(&skinSurface, &origin, bitmapId, bitmapId, commandId, nullptr, nullptr,
                                            nullptr);
    wideCopyInto(button->statusText, statusText ? statusText : L"");
    return button;
}

// Each button's pictures for the way the screen is drawn now: the worded
// ones where the image carries them in that set and they speak the words
// shown; else the wordless ones, the language's word drawn over them.
static void chooseButtonPictures()
{
    struct Pictures {
        int slot;
        unsigned wordless, worded;
    };
    static const Pictures pictures[buttonWordCount] = {
        {InstallerScreen::exitSlot, IDB_EXIT_BUTTON, IDB_EXIT_WORDED},
        {InstallerScreen::installSlot, IDB_INSTALL_BUTTON, IDB_INSTALL_WORDED},
        {InstallerScreen::finishSlot, IDB_FINISH_BUTTON, IDB_FINISH_WORDED}};
    const LanguageTexts &w = installerTexts().words;
    const wchar_t *shown[buttonWordCount] = {w[textExitName], w[textInstallName], w[textFinishName]};
    HINSTANCE instance = skinSurface.instance;
    HRSRC found = instance ? FindResourceA(instance, MAKEINTRESOURCEA(IDR_WORDED_BUTTONS), RT_RCDATA) : nullptr;
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const char *spoken = loaded ? (const char *)LockResource(loaded) : nullptr;
    bool speak = wordedButtonsSpeak(spoken, spoken ? SizeofResource(instance, found) : 0, shown);
    int set = skinSurface.pictureSet ? skinSurface.pictureSet : skinSurface.percent;
    for (int button = 0; button < buttonWordCount; button++) {
        BitmapButton *control = (BitmapButton *)screen.buttonSlots[pictures[button].slot];
        if (!control)
            continue;
        // A button whose wordless picture cannot be had shows none, worded
        // or not.
        control->normalId = control->pressedId = pictures[button].wordless;
        control->place(control->drawX, control->drawY);
        bool worded = speak && control->normalImage && !control->normalImage->substitute &&
                      pictureCarried(instance, SCALED_PICTURE_ID(pictures[button].worded, set));
        control->word[0] = 0;
        control->wordColor = buttonWordColor(button);
        if (!worded) {
            wideCopyInto(control->word, shown[button]);
            continue;
        }
        control->normalId = control->pressedId = pictures[button].worded;
        control->place(control->drawX, control->drawY);
    }
}

// The screen's font follows the language, with a glyph for every
// character the screen draws: the language's texts and the components'
// captions and status lines. Chosen once per skin, before its first font
// is made.
static void chooseScreenFont(HINSTANCE instance)
{
    if (screen.fontChosen)
        return;
    screen.fontChosen = true;
    const LanguageTexts &w = installerTexts().words;
    enum { most = InstallerScreen::selectorSlotCount };
    ComponentText components[most];
    int count = loadComponents(instance, components, most);
    static wchar_t componentTexts[2 * most][SkinControl::statusTextSize];
    const wchar_t *drawn[13 + 2 * most] = {w[textPrompt],       w[textFinished1],  w[textFinished2],
                                           w[textFinished3],    w[textLinkStatus], w[textInstallStatus],
                                           w[textExitStatus],   w[textFinishStatus], w[textInstallProgress],
                                           w[textExitName],     w[textInstallName], w[textFinishName]};
    int drawnCount = 12;
    // The subtitle, where the screen draws one (on the kit's artwork).
    if (pictureCarried(instance, IDB_SUBTITLE_PANEL))
        drawn[drawnCount++] = w[textSubtitle];
    for (int i = 0; i < count; i++) {
        wideFromUtf8(componentTexts[2 * i], components[i].caption);
        wideFromUtf8(componentTexts[2 * i + 1], components[i].status);
        const ComponentWords &own = w.components[i];
        drawn[drawnCount++] = own.caption[0] ? own.caption : componentTexts[2 * i];
        drawn[drawnCount++] = own.status[0] ? own.status : componentTexts[2 * i + 1];
    }
    screenScriptFont = chooseScriptFont(w.language, drawn, drawnCount);
}

bool initInstallerScreen(HWND dialog)
{
    // Bitmaps made from here on are compatible with the window's DC.
    skinSurface.windowDC = GetDC(dialog);
    screen.startDpi = windowDpi(dialog);
    // Held until the background and the controls share them.
    PictureSetHold pictures;
    PictureChoice choice;
    if (!holdScreenPictures(pictures,
                            screenPercent(skinSurface.instance, screen.startDpi, dialog,
                                          MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST)),
                            nullptr, choice)) {
        ReleaseDC(dialog, skinSurface.windowDC);
        skinSurface.windowDC = nullptr;
        return false;
    }
    skinSurface.percent = choice.percent;
    skinSurface.pictureSet = choice.set;
    RECT provisional = {0, 0, 100, 20};
    const LanguageTexts &words = installerTexts().words;
    chooseScreenFont(skinSurface.instance ? skinSurface.instance : GetModuleHandleW(nullptr));
    screen.skin->attach(dialog, IDB_BACKGROUND, IDCUR_HAND, &provisional);
    statusTextColor = 0xFFFFFF;
    // The template's plain chooser, made again owner-drawn in the dialog's
    // font, and labelled by the prompt for readers.
    screen.chooserDpi = screen.startDpi;
    remakeChooser(dialog, (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0), 1, 1);
    labelChooser(dialog, installerTexts().prompt);
    screen.entryStatus[0] = 0;

    int width = skinSurface.background ? skinSurface.background->width : 0;
    int height = skinSurface.background ? skinSurface.background->height : 0;
    screen.layout = computeScreenLayout(width, height, skinSurface.percent, screenScriptFont.rightToLeft);
    skinSurface.statusLineRect = screen.layout.statusLine;
    skinSurface.rightToLeft = screen.layout.rightToLeft;

    for (SkinControl *&slot : screen.buttonSlots)
        slot = nullptr;
    for (ValueSelector *&slot : screen.selectorSlots)
        slot = nullptr;

    const ScreenLayout &l = screen.layout;
    screen.dialog = dialog;
    BitmapButton *exit = makeButton(l.exitButton, IDB_EXIT_BUTTON, commandClose, words[textExitStatus]);
    wideCopyInto(exit->accessName, words[textExitName]);
    screen.buttonSlots[InstallerScreen::exitSlot] = exit;
    BitmapButton *install =
        makeButton(l.installButton, IDB_INSTALL_BUTTON, commandInstall, words[textInstallStatus]);
    wideCopyInto(install->accessName, words[textInstallName]);
    screen.buttonSlots[InstallerScreen::installSlot] = install;
    BitmapButton *finish =
        makeButton(l.finishButton, IDB_FINISH_BUTTON, commandClose, words[textFinishStatus]);
    wideCopyInto(finish->accessName, words[textFinishName]);
    screen.buttonSlots[InstallerScreen::finishSlot] = finish;
    finish->show(false);  // painted once, erased: it waits for the finished look
    chooseButtonPictures();

    // A maker may ship without a link: then there is none to show or read.
    if (websiteText[0] && installPageAddress[0]) {
        RECT linkOrigin;
        makeRect(&linkOrigin, placedLeft(l, l.sidePanel, l.link.x, 0), l.link.y, 0, 0);
        LinkLabel *link = new LinkLabel(&skinSurface, &linkOrigin, websiteText, commandOpenPage, nullptr);
        link->endsAtOrigin = l.rightToLeft;
        screen.buttonSlots[InstallerScreen::linkSlot] = link;
        wideCopyInto(screen.buttonSlots[InstallerScreen::linkSlot]->statusText, words[textLinkStatus]);
    }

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
            new ValueSelector(&skinSurface, &frame, IDB_SELECTOR_STRIP, captionOffset(l), components[i].caption, 0, -3,
                              components[i].status, commandSelection, 0, components[i].name);
        screen.selectorSlots[i] = selector;
        mirrorSelector(selector);
        selector->value = 2;  // selected
        // The user's language may word the component its own way.
        const ComponentWords &own = words.components[i];
        if (own.caption[0])
            wideCopyInto(selector->caption, own.caption);
        if (own.status[0])
            wideCopyInto(selector->statusText, own.status);
    }
    return true;
}

void returnScreenDC()
{
    if (skinSurface.windowDC)
        ReleaseDC(skinSurface.window, skinSurface.windowDC);
    skinSurface.windowDC = nullptr;
}

// Right to left, the chooser reads so, its entries right-aligned and its
// list's scroll bar on the left; the list is a window of its own.
static void readChooserRightToLeft(HWND chooser)
{
    const LONG_PTR mirrored = WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
    SetWindowLongPtrW(chooser, GWL_EXSTYLE, GetWindowLongPtrW(chooser, GWL_EXSTYLE) | mirrored);
    COMBOBOXINFO parts = {};
    parts.cbSize = sizeof parts;
    if (GetComboBoxInfo(chooser, &parts) && parts.hwndList)
        SetWindowLongPtrW(parts.hwndList, GWL_EXSTYLE, GetWindowLongPtrW(parts.hwndList, GWL_EXSTYLE) | mirrored);
    SetWindowPos(chooser, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void placeInstallerScreen(HWND dialog)
{
    const ScreenLayout &l = screen.layout;
    MoveWindow(GetDlgItem(dialog, IDC_FOLDER_CHOOSER), l.margin, l.chooserY, l.chooserWidth, 10, TRUE);
    if (l.rightToLeft)
        readChooserRightToLeft(GetDlgItem(dialog, IDC_FOLDER_CHOOSER));

    // A client area of exactly the background's size, centred on the work
    // area. The template's own size follows the system's DPI, so the window
    // the dialog manager centred is not the one the screen ends up with.
    int width = skinSurface.background ? skinSurface.background->width : 0;
    int height = skinSurface.background ? skinSurface.background->height : 0;
    RECT outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    int dx = (outer.right - outer.left) - client.right;
    int dy = (outer.bottom - outer.top) - client.bottom;
    MoveWindow(dialog, outer.left, outer.top, width + dx, height + dy, TRUE);
    centreOnItsMonitor(dialog);
}

// The chooser's font at another DPI: the dialog's own font, at the height
// the dialog manager gives its points at that DPI (as at a start there), so
// that the chooser lays out its field and items as it would at that start.
static void rescaleChooserFont(HWND dialog, int fromDpi, int toDpi)
{
    LOGFONTW &made = screen.dialogFont;
    if (screen.dialogFontPoints <= 0) {
        HFONT own = (HFONT)SendMessageW(dialog, WM_GETFONT, 0, 0);
        if (!own || !GetObjectW(own, sizeof made, &made) || fromDpi <= 0)
            return;
        int height = made.lfHeight < 0 ? -made.lfHeight : made.lfHeight;
        screen.dialogFontPoints = MulDiv(height, 72, fromDpi);
        if (screen.dialogFontPoints <= 0)
            return;
    }
    LOGFONTW font = made;
    font.lfHeight = -MulDiv(screen.dialogFontPoints, toDpi, 72);
    HFONT scaled = CreateFontIndirectW(&font);
    if (!scaled)
        return;
    // Made again in the new font: an owner-drawn chooser measures its field
    // and rows when it is made, as at a start at this DPI.
    if (!remakeChooser(dialog, scaled, toDpi, screen.chooserDpi ? screen.chooserDpi : fromDpi)) {
        DeleteObject(scaled);
        return;
    }
    screen.chooserDpi = toDpi;
    if (screen.chooserFont)
        DeleteObject(screen.chooserFont);
    screen.chooserFont = scaled;
}

// Every control where the layout puts it, its pictures at the layout's scale.
static void placeControls()
{
    chooseButtonPictures();
    const ScreenLayout &l = screen.layout;
    const POINT places[InstallerScreen::buttonSlotCount] = {l.exitButton, l.installButton, l.finishButton, l.link,
                                                           l.logo};
    for (int slot = 0; slot < InstallerScreen::buttonSlotCount; slot++) {
        SkinControl *control = screen.buttonSlots[slot];
        if (!control)
            continue;
        if (slot == InstallerScreen::linkSlot)
            ((LinkLabel *)control)->place(placedLeft(l, l.sidePanel, places[slot].x, 0), places[slot].y);
        else
            ((BitmapButton *)control)->place(places[slot].x, places[slot].y);
    }
    for (int i = 0; i < InstallerScreen::selectorSlotCount; i++)
        if (ValueSelector *selector = screen.selectorSlots[i]) {
            selector->place(l.selector.x, l.selector.y + i * l.selectorStep, captionOffset(l));
            mirrorSelector(selector);
        }
}

void rescaleInstallerScreen(HWND dialog, int dpi, const RECT *suggested)
{
    if (!screen.skin)
        return;
    if (suggested)
        SetWindowPos(dialog, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    rescaleChooserFont(dialog, screen.startDpi, dpi);

    skinSurface.windowDC = GetDC(dialog);
    // A set that cannot be had at the new scale gives way to the next; at
    // worst the screen stays as it is drawn now, never without a background.
    PictureSetHold pictures;
    PictureChoice current = {skinSurface.pictureSet, skinSurface.percent}, choice = current;
    HMONITOR monitor = MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST);
    holdScreenPictures(pictures, screenPercent(skinSurface.instance, dpi, dialog, monitor), &current, choice);
    screen.skin->rescale(dialog, choice, IDB_BACKGROUND, IDCUR_HAND);
    int width = skinSurface.background ? skinSurface.background->width : 0;
    int height = skinSurface.background ? skinSurface.background->height : 0;
    screen.layout = computeScreenLayout(width, height, skinSurface.percent, screenScriptFont.rightToLeft);
    skinSurface.statusLineRect = screen.layout.statusLine;
    skinSurface.rightToLeft = screen.layout.rightToLeft;
    placeControls();
    returnScreenDC();
    if (installFinished)
        enlargeScreenFont();

    // The suggested place, at exactly the background's size.
    const ScreenLayout &l = screen.layout;
    if (!installFinished)
        MoveWindow(GetDlgItem(dialog, IDC_FOLDER_CHOOSER), l.margin, l.chooserY, l.chooserWidth, 10, TRUE);
    RECT outer, client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    int dx = (outer.right - outer.left) - client.right;
    int dy = (outer.bottom - outer.top) - client.bottom;
    SetWindowPos(dialog, nullptr, 0, 0, width + dx, height + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    screen.skin->remakeBackBuffer(dialog);
    InvalidateRect(dialog, nullptr, TRUE);
}

// A text of the screen at its place in its panel: starting there, or right
// to left ending at its mirror.
static void drawScreenText(SkinWindow &skin, const RECT &panel, POINT at, const wchar_t *text)
{
    const ScreenLayout &l = screen.layout;
    if (l.rightToLeft)
        skin.drawTextEndingAt(placedLeft(l, panel, at.x, 0), at.y, text);
    else
        skin.drawText(at.x, at.y, text);
}

// The kit's artwork has a subtitle on its panel, in the language; its 1x
// background carries it in English, covered where the language words it
// otherwise. A maker's artwork has none.
static void paintSubtitle(HDC dc)
{
    HINSTANCE instance = skinSurface.instance;
    if (!dc || !instance || !pictureCarried(instance, IDB_SUBTITLE_PANEL))
        return;
    const wchar_t *subtitle = installerTexts().words[textSubtitle];
    int set = skinSurface.pictureSet ? skinSurface.pictureSet : skinSurface.percent;
    if (set == 100) {
        HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_BACKGROUND_SUBTITLE), RT_RCDATA);
        HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
        const char *data = loaded ? (const char *)LockResource(loaded) : nullptr;
        char carried[LanguageTexts::textSize] = {};
        DWORD size = data ? SizeofResource(instance, found) : 0;
        if (size >= sizeof carried)
            size = 0;
        for (DWORD i = 0; i < size && data[i]; i++)
            carried[i] = data[i];
        wchar_t baked[LanguageTexts::textSize];
        wideFromUtf8(baked, carried);
        if (wcscmp(baked, subtitle) == 0)
            return;
        SkinBitmap panel(instance, dc, IDB_SUBTITLE_PANEL, &bitmapCache, 100, 0);
        if (panel.substitute || !panel.memoryDC)
            return;  // the English one stays rather than two over each other
        BitBlt(dc, subtitlePanelX, subtitlePanelY, panel.width, panel.height, panel.memoryDC, 0, 0, SRCCOPY);
    }
    const COLORREF subtitleColor = RGB(150, 178, 222);
    HGDIOBJ kept = SelectObject(dc, buttonFont);
    COLORREF keptColor = SetTextColor(dc, subtitleColor);
    // Right to left it ends where its room does, as the screen's other texts.
    if (screen.layout.rightToLeft)
        drawStringEndingAt(dc, scaleLength(subtitleRight, screen.layout.percent), screen.layout.subtitle.y, subtitle);
    else
        drawString(dc, screen.layout.subtitle.x, screen.layout.subtitle.y, subtitle);
    SetTextColor(dc, keptColor);
    SelectObject(dc, kept);
}

void paintInstallerScreen()
{
    SkinWindow &skin = *screen.skin;
    skin.beginPaint();
    skin.paintSurface();
    paintSubtitle(skinSurface.windowDC);
    const ScreenLayout &l = screen.layout;
    if (!installFinished) {
        drawScreenText(skin, l.lowerPanel, l.prompt, installerTexts().prompt);
    } else {
        for (int i = 0; i < 3; i++)
            drawScreenText(skin, l.sidePanel, POINT{l.finishedTextX, l.finishedTextY[i]},
                           installerTexts().finishedLines[i]);
    }
    if (screen.installStatus[0])
        skin.drawStatusLine(screen.installStatus);
    else if (screen.entryStatus[0])
        skin.drawStatusLine(screen.entryStatus);
    if (screen.busyPercent >= 0)
        skin.drawProgressBar(l.progressBar, screen.busyPercent);
    skinFocus.drawMark(skinSurface.windowDC, skin.paintRecord.rcPaint);
    skin.endPaint();
}

void showInstallStatus(const wchar_t *text)
{
    wideCopyInto(screen.installStatus, text);
    if (screen.skin)
        screen.skin->drawStatusLine(screen.installStatus);
}

void showEntryStatus(const wchar_t *text)
{
    if (!text)
        text = L"";
    if (!screen.entryStatus[0] && !text[0])
        return;
    bool same = wcscmp(screen.entryStatus, text) == 0;
    wideCopyInto(screen.entryStatus, text);
    if (screen.skin && !screen.installStatus[0] && !same)
        screen.skin->drawStatusLine(screen.entryStatus);
}

// Every control the screen shows, dimmed or not, drawn again at once.
static void dimScreenControls(bool dim)
{
    for (int i = 0; i < skinSurface.controlCount; i++) {
        SkinControl *control = skinSurface.controls[i];
        if (!control || control->dimmed == (dim ? 1 : 0))
            continue;
        control->dimmed = dim ? 1 : 0;
        if (control->visible)
            control->repaint();
    }
}

void showInstallBusy(int percent)
{
    if (!screen.skin)
        return;
    if (screen.busyPercent < 0) {
        HWND chooser = GetDlgItem(screen.dialog, IDC_FOLDER_CHOOSER);
        screen.chooserHadFocus = chooser && GetFocus() == chooser;
        if (chooser)
            EnableWindow(chooser, FALSE);
        dimScreenControls(true);
        skinAccess.tellChanges();
    }
    screen.busyPercent = percent < 0 ? 0 : percent;
    screen.skin->drawProgressBar(screen.layout.progressBar, screen.busyPercent);
}

void stopInstallBusy()
{
    if (!screen.skin || screen.busyPercent < 0)
        return;
    screen.busyPercent = -1;
    screen.skin->drawProgressBar(screen.layout.progressBar, -1);
    dimScreenControls(false);
    HWND chooser = GetDlgItem(screen.dialog, IDC_FOLDER_CHOOSER);
    if (chooser) {
        EnableWindow(chooser, TRUE);
        if (screen.chooserHadFocus)
            SetFocus(chooser);
    }
    skinAccess.tellChanges();
}

int routeScreenMouse(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return screen.skin ? screen.skin->routeMouse(dialog, message, wParam, lParam) : 0;
}

LRESULT screenHitTest(HWND dialog, LPARAM lParam)
{
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(dialog, &at);
    RECT client;
    GetClientRect(dialog, &client);
    if (!screen.skin || !PtInRect(&client, at) || screen.skin->controlAt(at))
        return 0;
    return HTCAPTION;
}

// The menu's other commands do nothing for a window of one size.
void offerSystemMenu(HWND dialog)
{
    SetWindowLongPtrA(dialog, GWL_STYLE, GetWindowLongPtrA(dialog, GWL_STYLE) | WS_SYSMENU);
    HMENU menu = GetSystemMenu(dialog, FALSE);
    if (!menu)
        return;
    static const UINT unused[] = {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE};
    for (UINT command : unused)
        DeleteMenu(menu, command, MF_BYCOMMAND);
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
// Readers are told of the check box and of the button.
static void onSelectionChanged(HWND dialog)
{
    BitmapButton *install = screen.installButton();
    if (screen.selectedSum()) {
        if (!install->visible)
            install->show(true);
    } else {
        if (install->visible)
            install->show(false);
        InvalidateRect(dialog, &install->buttonRect, TRUE);
    }
    skinAccess.tellChanges();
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
    if (link)
        link->enabled = link->visible = 1;
    finish->enabled = finish->visible = 1;
    logo->visible = 1;  // never enabled: the logo takes no clicks
}

void enlargeScreenFont()
{
    if (normalFont)
        DeleteObject(normalFont);
    normalFont = SkinWindow::createSkinFont(L"ms sans serif", scaleLength(16, skinSurface.percent), 0);
}

// The buttons' slots in the order of Tab and of the reader's list.
static const int readerSlots[] = {InstallerScreen::linkSlot, InstallerScreen::installSlot,
                                  InstallerScreen::exitSlot, InstallerScreen::finishSlot};

static void tellFocus(SkinControl *control)
{
    skinAccess.raise(EVENT_OBJECT_FOCUS, control);
}

// For screen readers, always in this order: the chooser, the check boxes,
// the link, the three buttons, the prompt and the finished lines. What the
// screen does not show is listed as invisible.
static int screenItems(AccessItem *items, int capacity)
{
    int count = 0;
    HWND chooser = GetDlgItem(screen.dialog, IDC_FOLDER_CHOOSER);
    if (chooser && count < capacity) {
        AccessItem &item = items[count++];
        item.role = ROLE_SYSTEM_COMBOBOX;
        // Named by the prompt, as its label; its value is the entry.
        item.name[0] = 0;
        wideAppend(item.name, AccessItem::nameSize, installerTexts().prompt);
        GetWindowRect(chooser, &item.rect);
        MapWindowPoints(nullptr, screen.dialog, (POINT *)&item.rect, 2);
        RECT client, seen;
        GetClientRect(screen.dialog, &client);
        item.state = IntersectRect(&seen, &client, &item.rect) ? 0 : STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        item.state |= IsWindowEnabled(chooser) ? STATE_SYSTEM_FOCUSABLE : STATE_SYSTEM_UNAVAILABLE;
        if (GetFocus() == chooser)
            item.state |= STATE_SYSTEM_FOCUSED;
        item.action = nullptr;
        item.description = nullptr;
        item.value = nullptr;
        int selected = (int)SendMessageW(chooser, CB_GETCURSEL, 0, 0);
        LRESULT length = SendMessageW(chooser, CB_GETLBTEXTLEN, (WPARAM)selected, 0);
        if (selected >= 0 && selected == folderChooser.browseEntryIndex()) {
            // The browse entry's stars are no words: it is read as what it does.
            screen.chooserValue[0] = 0;
            wideAppend(screen.chooserValue, sizeof screen.chooserValue / sizeof(wchar_t),
                       installerTexts().words[textBrowseEntryName]);
            item.value = screen.chooserValue;
        } else if (selected >= 0 && length >= 0 &&
                   length < (LRESULT)(sizeof screen.chooserValue / sizeof(wchar_t)) &&
                   SendMessageW(chooser, CB_GETLBTEXT, (WPARAM)selected, (LPARAM)screen.chooserValue) >= 0) {
            item.value = screen.chooserValue;
        }
        item.control = nullptr;
        item.window = chooser;
    }
    for (ValueSelector *selector : screen.selectorSlots)
        if (selector && count < capacity)
            describeControl(selector, items[count++]);
    for (int slot : readerSlots)
        if (screen.buttonSlots[slot] && count < capacity) {
            describeControl(screen.buttonSlots[slot], items[count]);
            // Finish is where the focus lands: read with it, the finished
            // text is heard.
            if (slot == InstallerScreen::finishSlot && installFinished)
                items[count].description = installerTexts().finishedSentence;
            count++;
        }
    // Right to left, each text is where it is drawn: ending at its mirrored place.
    const ScreenLayout &l = screen.layout;
    if (count < capacity) {
        POINT at = {placedLeft(l, l.lowerPanel, l.prompt.x, 0), l.prompt.y};
        describeText(screen.dialog, normalFont, at, installerTexts().prompt, !installFinished, items[count++],
                     l.rightToLeft);
    }
    for (int i = 0; i < 3 && count < capacity; i++) {
        POINT at = {placedLeft(l, l.sidePanel, l.finishedTextX, 0), l.finishedTextY[i]};
        describeText(screen.dialog, normalFont, at, installerTexts().finishedLines[i], installFinished != 0,
                     items[count++], l.rightToLeft);
    }
    return count;
}

// Tab goes from the chooser to the check boxes, the link, Install and Exit
// (Finish once installed), and back to the chooser.
void startScreenKeyboard(HWND dialog)
{
    SkinControl *order[InstallerScreen::selectorSlotCount + 4];
    int count = 0;
    for (ValueSelector *selector : screen.selectorSlots)
        if (selector)
            order[count++] = selector;
    for (int slot : readerSlots)
        if (screen.buttonSlots[slot])
            order[count++] = screen.buttonSlots[slot];
    skinAccess.attach(dialog, screenItems);
    if (!skinFocus.create(screen.skin, dialog, IDC_SKIN_FOCUS))
        return;
    skinFocus.setOrder(order, count);
    skinFocus.focusMoved = tellFocus;
    // Enter installs, as it always has; the focus starts where it would act.
    skinFocus.focusControl(screen.installButton());
}

// The chooser is out of view and takes no keys; the finish button has the
// focus. Readers are told what went and what came, then of the focus.
void focusFinishedScreen(HWND dialog)
{
    HWND chooser = GetDlgItem(dialog, IDC_FOLDER_CHOOSER);
    EnableWindow(chooser, FALSE);
    skinAccess.tellChanges();
    skinFocus.focusControl(screen.buttonSlots[InstallerScreen::finishSlot]);
}

LRESULT answerScreenReader(WPARAM wParam, LPARAM lParam)
{
    return skinAccess.answer(wParam, lParam);
}
