// Starts the installer in this prefix and display, whose DPI the caller set,
// and checks that the screen is drawn at the scale asked for: the window's
// size, the pictures of that scale's set, the texts' font, the places a
// screen reader is told and the places a click acts. With a second scale,
// the window is then told of a DPI change (WM_DPICHANGED, with a suggested
// rectangle) and checked again at that scale. With an installer that does
// not carry the scale's set, the pictures are its larger set's made smaller.
// After the change the window is told that its DPI is the first again: the
// folder chooser's drop button, field and items and the hand cursor must be
// a native start's, and at the second scale as a native start at that DPI
// left them in FIGURES (when that case ran before). The focus mark round
// Install and Exit is checked last, its bottom edge inside the window.
// Prints what it measured. Run by dpi_screen_test.sh at each DPI.
// usage: dpi_screen_check FIGURES DPI PERCENT [NEW_PERCENT|-] [INSTALLER]
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_window.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

int failures = 0;

void check(bool holds, const std::string &what)
{
    if (!holds) {
        printf("FAILED: %s\n", what.c_str());
        failures++;
    }
}

// The pixels of a picture or of the window's client area, 0x00BBGGRR.
struct Pixels {
    int width = 0, height = 0;
    std::vector<COLORREF> at;
    COLORREF operator()(int x, int y) const { return at[(size_t)y * width + x]; }

    void read(HDC dc, int w, int h)
    {
        width = w;
        height = h;
        at.assign((size_t)w * h, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                at[(size_t)y * w + x] = GetPixel(dc, x, y);
    }
};

// Whether the installer carries the scale's set.
bool carried = true;

// A picture of the installer's image at the scale: the scale's own set as
// it carries it, or else the larger set made smaller.
Pixels picture(HMODULE image, unsigned id, int percent)
{
    Pixels p;
    auto load = [&](unsigned one) {
        return carried ? loadSkinPicture(image, SCALED_PICTURE_ID(one, percent)) : loadPictureAtScale(image, one, percent);
    };
    // A button's as the English screen shows it at the scale.
    int button = buttonOfId(id);
    HBITMAP bitmap = button < 0 ? load(id) : buttonAsShown(image, button, percent, percent, L"", load);
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return p;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The background with the panel's subtitle as the English screen draws it.
    if (id == IDB_BACKGROUND)
        drawSubtitleAsShown(dc, image, percent, percent, L"");
    p.read(dc, info.bmWidth, info.bmHeight);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return p;
}

Pixels readWindow(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HDC copy = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    Pixels p;
    p.read(copy, client.right, client.bottom);
    SelectObject(copy, old);
    DeleteObject(bitmap);
    DeleteDC(copy);
    return p;
}

// The window's pixels, read again until they show what the caller waits
// for (or the time is up, and its checks tell what is wrong).
template <class Shows> Pixels windowPixels(HWND window, Shows shows)
{
    Pixels p;
    waitUntil([&] {
        p = readWindow(window);
        return shows(p);
    });
    return p;
}

// Pixels of the picture (columns first to end) at (x, y) that the window
// shows otherwise; white ones are left out of a keyed picture.
int differing(const Pixels &window, const Pixels &picture, int x, int y, bool keyed, int first = 0, int end = -1)
{
    if (end < 0)
        end = picture.width;
    int count = 0;
    for (int row = 0; row < picture.height; row++)
        for (int column = first; column < end; column++) {
            COLORREF want = picture(column, row);
            int wx = x + column - first, wy = y + row;
            if (keyed && want == 0xFFFFFF)
                continue;
            if (wx < 0 || wy < 0 || wx >= window.width || wy >= window.height || window(wx, wy) != want)
                count++;
        }
    return count;
}

// The rows of an area of the window that differ anywhere from the background.
int inkRows(const Pixels &window, const Pixels &background, const RECT &area)
{
    int first = -1, last = -1;
    for (int y = area.top; y < area.bottom && y < window.height; y++)
        for (int x = area.left; x < area.right && x < window.width; x++)
            if (window(x, y) != background(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// The rows the text takes drawn in the screen's font at that height on white.
int inkRowsOfText(const std::wstring &text, int fontHeight)
{
    LOGFONTW font = {};
    font.lfHeight = fontHeight;
    lstrcpynW(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    HFONT made = CreateFontIndirectW(&font);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1000, 200);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, made);
    RECT all = {0, 0, 1000, 200};
    FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOutW(dc, 10, 10, 0, nullptr, text.c_str(), (UINT)text.size(), nullptr);
    Pixels p;
    p.read(dc, 1000, 200);
    Pixels white;
    white.width = 1000;
    white.height = 200;
    white.at.assign(1000 * 200, 0xFFFFFF);
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteObject(made);
    return inkRows(p, white, all);
}

std::string rectText(const RECT &r)
{
    char text[80];
    snprintf(text, sizeof text, "(%ld, %ld)-(%ld, %ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

// The folder chooser's parts as the system lays them out, and the hand
// cursor's size: what a native start at a DPI leaves them at. The drop
// button is measured in pixels (its layout cannot be asked for across
// processes): along the chooser's middle row, from its right edge to the
// line of the frame's colour that parts it from the field, which is plain
// field from there on for longer than the chooser is high.
struct ChooserFigures {
    int button = 0, window = 0, item = 0, selection = 0, hand = 0;

    bool operator==(const ChooserFigures &o) const
    {
        return button == o.button && window == o.window && item == o.item && selection == o.selection &&
               hand == o.hand;
    }
    std::string text() const
    {
        char t[160];
        snprintf(t, sizeof t, "drop button %d columns, %d high, items %d, selection %d, hand %d", button, window,
                 item, selection, hand);
        return t;
    }
};

ChooserFigures chooserFigures(HWND window)
{
    ChooserFigures f;
    HWND chooser = GetDlgItem(window, IDC_FOLDER_CHOOSER);
    RECT frame, client;
    GetWindowRect(chooser, &frame);
    GetClientRect(chooser, &client);
    // Painted now, by the installer's thread, then read from the window.
    RedrawWindow(chooser, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pixels shown = readWindow(window);
    POINT corner = {0, 0};
    MapWindowPoints(chooser, window, &corner, 1);
    // The field is filled plain, or with the selection's colour while the
    // chooser has the focus: a run of either ends the button.
    COLORREF field = GetSysColor(COLOR_WINDOW), selected = GetSysColor(COLOR_HIGHLIGHT);
    int right = corner.x + client.right - 1, y = corner.y + client.bottom / 2, plain = 0;
    if (right < shown.width && y < shown.height) {
        COLORREF frameColour = shown(right, y);
        for (int x = right - 1; x >= corner.x && plain < client.bottom; x--) {
            plain = shown(x, y) == field || shown(x, y) == selected ? plain + 1 : 0;
            if (shown(x, y) == frameColour)
                f.button = right - x;
        }
    }
    f.window = frame.bottom - frame.top;
    f.item = (int)SendMessageA(chooser, CB_GETITEMHEIGHT, 0, 0);
    f.selection = (int)SendMessageA(chooser, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    check(f.button > 0 && f.button < client.right / 2, "the folder chooser's drop button is found in its pixels");
    return f;
}

// The skin's hand cursor after each scale in turn, as the installer's
// changes of DPI make it (the first as its start does), in pixels: a cursor
// lies in the process that made it, so the skin is run here, on the
// installer's own image, as the installer runs it.
std::vector<int> handSizes(HMODULE image, const std::vector<int> &percents)
{
    std::vector<int> sizes;
    // Aware of each monitor's DPI, as the installer's manifest makes it.
    typedef HANDLE(WINAPI * SetAwareness)(HANDLE);
    FARPROC found = GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext");
    if (found)
        ((SetAwareness)(void *)found)((HANDLE)(INT_PTR)-4);  // per monitor, version 2
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    int carried[knownScaleCount];
    int count = carriedPictureSets(image, carried);
    SkinSurface surface;
    surface.percent = percents[0];
    SkinWindow skin(&surface, image);
    for (size_t i = 0; i < percents.size(); i++) {
        PictureChoice choice = {pictureSetFor(percents[i], carried, count), percents[i]};
        if (i == 0)
            skin.attach(window, IDB_BACKGROUND, IDCUR_HAND, nullptr);
        else
            skin.rescale(window, choice, IDB_BACKGROUND, IDCUR_HAND);
        ICONINFO icon = {};
        BITMAP mask = {};
        int size = 0;
        if (handCursor && GetIconInfo(handCursor, &icon)) {
            if (GetObjectA(icon.hbmMask, sizeof mask, &mask))
                size = mask.bmWidth;
            DeleteObject(icon.hbmMask);
            if (icon.hbmColor)
                DeleteObject(icon.hbmColor);
        }
        sizes.push_back(size);
    }
    skin.release();
    DestroyWindow(window);
    return sizes;
}

// The figures a native start left for a scale; false when none did.
bool readFigures(const std::string &file, ChooserFigures &f)
{
    FILE *in = fopen(file.c_str(), "r");
    if (!in)
        return false;
    bool read = fscanf(in, "%d %d %d %d %d", &f.button, &f.window, &f.item, &f.selection, &f.hand) == 5;
    fclose(in);
    return read;
}

void writeFigures(const std::string &file, const ChooserFigures &f)
{
    FILE *out = fopen(file.c_str(), "w");
    check(out != nullptr, "the figures are written to " + file);
    if (!out)
        return;
    fprintf(out, "%d %d %d %d %d\n", f.button, f.window, f.item, f.selection, f.hand);
    fclose(out);
}

// The pixels of the row that differ between two readings of the window,
// from column `left` to `right` (exclusive).
int changedInRow(const Pixels &now, const Pixels &before, int y, int left, int right)
{
    int count = 0;
    for (int x = left; x < right; x++)
        count += x >= 0 && x < now.width && y >= 0 && y < now.height && now(x, y) != before(x, y);
    return count;
}

// Everything on the screen at one scale. The lengths are the 1x layout's,
// each rounded at the scale as the artwork is. Gives the folder chooser's
// height, which follows its font.
int checkScreen(HWND window, HMODULE image, int percent, bool finalClicks, ChooserFigures *figures = nullptr)
{
    auto s = [percent](int n) { return (n * percent + 50) / 100; };
    std::string at = " at " + std::to_string(percent) + "%";
    Pixels background = picture(image, IDB_BACKGROUND, percent);
    Pixels install = picture(image, IDB_INSTALL_BUTTON, percent);
    Pixels exit = picture(image, IDB_EXIT_BUTTON, percent);
    Pixels strip = picture(image, IDB_SELECTOR_STRIP, percent);
    check(background.width > 0 && install.width > 0 && exit.width > 0 && strip.width > 0,
          "the installer carries the set" + at);
    if (failures)
        return 0;
    int w = background.width, h = background.height;
    // Placed before it is shown; wait for the final size all the same.
    waitUntil([&] {
        RECT client;
        GetClientRect(window, &client);
        return client.right == w && client.bottom == h;
    }, 10000);
    RECT client;
    GetClientRect(window, &client);
    printf("client %ld x %ld%s; background %d x %d\n", client.right, client.bottom, at.c_str(), w, h);
    check(client.right == w && client.bottom == h, "the client area is the background's size" + at);
    POINT installAt = {w - s(125), h - s(21)}, exitAt = {w - s(63), h - s(21)};
    POINT frameAt = {s(310), s(100)};
    int frame = strip.height;
    // Painted once its buttons and the selected check box show.
    Pixels shown = windowPixels(window, [&](const Pixels &p) {
        return p.width == w && p.height == h && differing(p, install, installAt.x, installAt.y, true) == 0 &&
               differing(p, exit, exitAt.x, exitAt.y, true) == 0 &&
               differing(p, strip, frameAt.x, frameAt.y, false, 2 * frame, 3 * frame) == 0;
    });
    if (shown.width != w || shown.height != h)
        return 0;

    // The folder chooser where the layout puts it.
    RECT chooser = {};
    GetWindowRect(GetDlgItem(window, IDC_FOLDER_CHOOSER), &chooser);
    MapWindowPoints(nullptr, window, (POINT *)&chooser, 2);
    check(chooser.left == s(16) && chooser.top == h - s(60) && chooser.right - chooser.left == w - 2 * s(16) + s(1),
          "the folder chooser stands at its place" + at + ", not " + rectText(chooser));

    // Left of the link and the check box, above the prompt: background alone.
    Pixels plain = background;
    plain.width = s(290);
    plain.height = h - s(90);
    plain.at.clear();
    for (int y = 0; y < plain.height; y++)
        for (int x = 0; x < plain.width; x++)
            plain.at.push_back(background(x, y));
    check(differing(shown, plain, 0, 0, false) == 0, "the background is the set's" + at);

    check(frame == s(13) && strip.width == 4 * frame, "the check box frames are the scale's" + at);
    check(differing(shown, install, installAt.x, installAt.y, true) == 0, "Install is the set's picture" + at);
    check(differing(shown, exit, exitAt.x, exitAt.y, true) == 0, "Exit is the set's picture" + at);
    // Selected: the third frame of the strip.
    check(differing(shown, strip, frameAt.x, frameAt.y, false, 2 * frame, 3 * frame) == 0,
          "the check box is the set's selected frame" + at);

    // What a reader is told: the places of the scale's layout.
    ScreenReader reader;
    check(reader.open(window), "a reader opens the window" + at);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    auto local = [&](RECT r) {
        OffsetRect(&r, -origin.x, -origin.y);
        return r;
    };
    std::wstring prompt;
    RECT promptRect = {};
    RECT installRect = {}, exitRect = {}, boxRect = {};
    for (const ReaderItem &item : reader.items()) {
        if (item.role == ROLE_SYSTEM_STATICTEXT && item.shown()) {
            int length = MultiByteToWideChar(CP_UTF8, 0, item.name.c_str(), -1, nullptr, 0);
            prompt.assign(length > 0 ? length - 1 : 0, L' ');
            MultiByteToWideChar(CP_UTF8, 0, item.name.c_str(), -1, &prompt[0], length);
            promptRect = local(item.location);
        } else if (item.role == ROLE_SYSTEM_CHECKBUTTON) {
            boxRect = local(item.location);
        } else if (item.role == ROLE_SYSTEM_PUSHBUTTON && item.shown()) {
            // Install stands left of Exit.
            RECT r = local(item.location);
            (r.left < w - s(100) ? installRect : exitRect) = r;
        }
    }
    // One picture for both looks: the pressed one stands a pixel (at 1x) lower.
    RECT wantInstall = {installAt.x, installAt.y, installAt.x + install.width + s(1),
                        installAt.y + install.height + s(1)};
    RECT wantExit = {exitAt.x, exitAt.y, exitAt.x + exit.width + s(1), exitAt.y + exit.height + s(1)};
    check(EqualRect(&installRect, &wantInstall), "a reader finds Install at " + rectText(wantInstall) + at +
                                                     ", not " + rectText(installRect));
    check(EqualRect(&exitRect, &wantExit),
          "a reader finds Exit at " + rectText(wantExit) + at + ", not " + rectText(exitRect));
    check(boxRect.left == frameAt.x && boxRect.top == frameAt.y && boxRect.bottom >= frameAt.y + frame,
          "a reader finds the check box at its frame" + at + ", not " + rectText(boxRect));
    check(promptRect.left == s(20) && promptRect.top == h - s(86),
          "a reader finds the prompt at its place" + at + ", not " + rectText(promptRect));

    // The prompt in the screen's font at the scale: as many rows of ink as
    // the text has in that font.
    RECT band = {s(20), h - s(86), w / 2, h - s(62)};
    int rows = inkRows(shown, background, band), wantRows = inkRowsOfText(prompt, s(13));
    printf("prompt: %d rows of ink%s, %d in the font of %d pixels\n", rows, at.c_str(), wantRows, s(13));
    check(!prompt.empty() && rows == wantRows, "the prompt is drawn in the screen's font at the scale" + at);

    // A click at the check box's centre deselects it, and Install goes; a
    // second selects it again.
    POINT centre = {frameAt.x + frame / 2, frameAt.y + frame / 2};
    auto click = [&](POINT p) {
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    };
    auto installGone = [&](const Pixels &p) {
        return !reader.item("Install").shown() || differing(p, install, installAt.x, installAt.y, true) != 0;
    };
    click(centre);
    shown = windowPixels(window, [&](const Pixels &p) {
        return differing(p, strip, frameAt.x, frameAt.y, false, 0, frame) == 0 && installGone(p);
    });
    check(differing(shown, strip, frameAt.x, frameAt.y, false, 0, frame) == 0,
          "a click at the check box's centre clears it" + at);
    check(installGone(shown), "Install goes with the last component" + at);
    click(centre);
    shown = windowPixels(window, [&](const Pixels &p) {
        return differing(p, strip, frameAt.x, frameAt.y, false, 2 * frame, 3 * frame) == 0;
    });
    check(differing(shown, strip, frameAt.x, frameAt.y, false, 2 * frame, 3 * frame) == 0,
          "a second click selects it again" + at);
    // Pressed at its centre, Install shows its pressed look; moved off, it
    // lets go without acting.
    POINT installCentre = {installAt.x + install.width / 2, installAt.y + install.height / 2};
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(installCentre.x, installCentre.y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(installCentre.x, installCentre.y));
    shown = windowPixels(window, [&](const Pixels &p) {
        return differing(p, install, installAt.x + s(1), installAt.y + s(1), true) == 0;
    });
    check(differing(shown, install, installAt.x + s(1), installAt.y + s(1), true) == 0,
          "Install pressed at its centre" + at);
    SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 1));
    SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    if (figures)
        *figures = chooserFigures(window);
    if (finalClicks) {
        // The focus mark, shown once a key is used: round Install, where
        // the focus starts, then round Exit, its bottom edge inside the
        // window even where the button stands near the window's edge.
        HWND holder = GetDlgItem(window, IDC_SKIN_FOCUS);
        Pixels unmarked = readWindow(window);
        struct {
            const char *name;
            RECT own;
            UINT key;
        } marks[] = {{"Install", installRect, VK_SHIFT}, {"Exit", exitRect, VK_TAB}};
        for (auto &m : marks) {
            RECT mark = m.own, inside = {0, 0, w, h};
            InflateRect(&mark, s(2), s(2));
            IntersectRect(&mark, &mark, &inside);
            // The side towards the other button stops short of it.
            int left = mark.left + s(2), right = mark.right - s(2), bottom = mark.bottom - 1;
            SendMessageA(holder, WM_KEYDOWN, m.key, 1);
            SendMessageA(holder, WM_KEYUP, m.key, 0xC0000001);
            Pixels marked = windowPixels(window, [&](const Pixels &p) {
                return p.width == w && changedInRow(p, unmarked, bottom, left, right) >= (right - left) / 3;
            });
            int changed = changedInRow(marked, unmarked, bottom, left, right);
            printf("focus mark round %s%s: %d of %d pixels of its bottom edge (row %d) drawn\n", m.name, at.c_str(),
                   changed, right - left, bottom);
            check(bottom < h && changed >= (right - left) / 3,
                  std::string("the focus mark round ") + m.name + " has its bottom edge in the window" + at);
        }
        // Exit, clicked at its centre, closes the window.
        click({exitAt.x + exit.width / 2, exitAt.y + exit.height / 2});
        check(waitUntil([&] { return !IsWindow(window); }, 10000), "a click at Exit's centre closes" + at);
    }
    return chooser.bottom - chooser.top;
}

// Tells the window that its DPI became `newDpi`, with the rectangle the
// system would suggest, which lies in the installer's memory as the
// system's would; the window must stay where that rectangle starts.
void changeDpi(InstallerDriver &installer, HWND window, int fromDpi, int newDpi)
{
    RECT frame;
    GetWindowRect(window, &frame);
    RECT suggested = {frame.left, frame.top, frame.left + MulDiv(frame.right - frame.left, newDpi, fromDpi),
                      frame.top + MulDiv(frame.bottom - frame.top, newDpi, fromDpi)};
    HANDLE process = installer.program().info.hProcess;
    void *there = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    check(there && WriteProcessMemory(process, there, &suggested, sizeof suggested, nullptr),
          "the suggested rectangle is written into the installer");
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), (LPARAM)there);
    RECT moved;
    GetWindowRect(window, &moved);
    check(moved.left == suggested.left && moved.top == suggested.top,
          "the window stays where the suggested rectangle starts, " + rectText(moved));
}

} // namespace

int main(int argc, char **argv)
{
    std::string figuresDir = argc > 3 ? windowsPathOf(argv[1]) : std::string();
    int wantDpi = argc > 3 ? atoi(argv[2]) : 0, percent = argc > 3 ? atoi(argv[3]) : 0;
    int newPercent = argc > 4 ? atoi(argv[4]) : 0;
    bool product = argc <= 5;
    std::string exe = product ? setupExePath() : windowsPathOf(argv[5]);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    printf("DPI %d\n", dpi);
    check(dpi == wantDpi, "the display has the DPI asked for");

    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    InstallerDriver installer;
    if (!image || !installer.start(exe)) {
        printf("FAILED: the installer's window did not appear\n");
        return 1;
    }
    HWND window = installer.window();
    LPCSTR background = MAKEINTRESOURCEA(SCALED_PICTURE_ID(IDB_BACKGROUND, percent));
    carried = image && (FindResourceA(image, background, MAKEINTRESOURCEA(PICTURE_PACKED_TYPE)) ||
                        FindResourceA(image, background, RT_BITMAP));
    printf("%s carries the %d%% set: %s\n", exe.c_str(), percent, carried ? "yes" : "no, made smaller");
    // The product carries its 2x set and makes the 1.25x and 1.5x ones
    // smaller from it; the other installer carries 1x and 2x alone.
    bool made = percent == 125 || percent == 150;
    check(carried == (product && !made), "the installer carries the set exactly when it is the product's drawn one");
    ChooserFigures native;
    int chooserHeight = checkScreen(window, image, percent, !newPercent, &native);
    std::vector<int> percents = {percent};
    if (newPercent) {
        percents.push_back(newPercent);
        percents.push_back(percent);
    }
    std::vector<int> hands = handSizes(image, percents);
    native.hand = hands[0];
    printf("native start at %d%%: %s\n", percent, native.text().c_str());
    check(native.hand == (32 * percent + 50) / 100, "the hand cursor is of the scale at start");
    auto figuresFile = [&](int p) { return figuresDir + "\\native-" + std::to_string(p) + ".txt"; };
    if (product)
        writeFigures(figuresFile(percent), native);
    if (newPercent && !failures) {
        int newDpi = newPercent * 96 / 100;
        changeDpi(installer, window, dpi, newDpi);
        ChooserFigures changed = chooserFigures(window);
        changed.hand = hands[1];
        printf("after the change to %d%%: %s\n", newPercent, changed.text().c_str());
        printf("folder chooser %d pixels high at %d%%, %d at %d%%\n", chooserHeight, percent, changed.window,
               newPercent);
        check(newPercent > percent ? changed.window > chooserHeight : changed.window < chooserHeight,
              "the folder chooser's font follows the DPI");
        check(changed.hand == (32 * newPercent + 50) / 100, "the hand cursor is of the new scale");
        // The drop button's width is the system's scroll bar width, which a
        // window of its own DPI cannot change: it is compared only back at
        // the DPI the window started at.
        ChooserFigures there;
        if (readFigures(figuresFile(newPercent), there)) {
            printf("native start at %d%%: %s\n", newPercent, there.text().c_str());
            check(changed.window == there.window && changed.item == there.item &&
                      changed.selection == there.selection && changed.hand == there.hand,
                  "the folder chooser's field and items and the hand cursor are a native start's at " +
                      std::to_string(newPercent) + "%");
        }
        checkScreen(window, image, newPercent, false);
        changeDpi(installer, window, newDpi, dpi);
        ChooserFigures back = chooserFigures(window);
        back.hand = hands[2];
        printf("back at %d%%: %s\n", percent, back.text().c_str());
        check(back == native, "back at " + std::to_string(percent) + "%, the folder chooser and the hand cursor are "
                              "the native start's: " + back.text());
        checkScreen(window, image, percent, true);
    }
    if (IsWindow(window))
        installer.closeAndWait();
    FreeLibrary(image);
    return failures ? 1 : 0;
}
