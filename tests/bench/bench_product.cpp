// Benchmark of the finished installer under Wine; run by
// tools/bench_product.sh, not a test. Every figure is printed beside a
// reference measured in the same run on the same machine, with the ratio:
// single times mean little on a machine shared with other builds.
//   bench_product product RUNS LABEL   start, install and memory, each
//                                      against its reference
//   bench_product start RUNS LABEL [REFERENCE_LABEL REFERENCE_MS]
//                                      start only (another registry), and
//                                      against the installer's ready time
//                                      measured elsewhere
//   bench_product size EXE32 BARE32 EXE64 BARE64
//                                      what the executables are made of
//   bench_product first KIND EXE       one start (KIND demo, plugin or
//                                      bare), the first of a new session
//   bench_product warm RUNS DEMO PLUGIN BARE
//                                      the three starts in turns, in a
//                                      running session
//   bench_product unpack RUNS PACKED_EXE RAW_EXE
//                                      install time and memory of a build
//                                      that packs its payload against one
//                                      that stores it as it is
#include "support/button_look.h"
#include "support/installer_driver.h"
#include "support/test_support.h"
#include "app/screen_layout.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include "payload/resource_name.h"
#include "resources/resource_ids.h"
#include "skin/skin_bitmap.h"
#include "base/lzma_stream.h"
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

// Measures the finished installer from outside, as a running program, and from inside, by calling
// its extractPayload on the image loaded as data. main picks a mode: product runs measureStarts
// and then measureInstalls, start the first alone, size reads the executables without running
// them, and unpack compares two builds. timeStart finds out by polling when a window is ready, and
// driveInstall posts commands to the real program and waits for its finished screen. Figures
// gather in vectors that the print functions reduce to medians. In the timed modes turn 0 is a
// warm-up, and installed files are compared byte for byte with the payload before a time is used.
static const char installerTitle[] = "Tarnwick Plugins : Installation";
// Must stay the same, letter for letter, as the title the bare dialog gives itself in
// WM_INITDIALOG; matchTitle compares with strcmp, and a difference would let timeStart wait until
// its limit.
static const char bareDialogTitle[] = "Tarnwick bare dialog";
static const DWORD startLimitMs = 180000;  // the large vendor tree takes seconds

static double nowMs()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    // The division is done in double, so fractions of a millisecond survive; with an integer
    // division short installs would be rounded away.
    return 1000.0 * (double)counter.QuadPart / (double)frequency.QuadPart;
}

// An odd count gives the middle value itself: {9, 2, 5} gives 5, so one slow run does not pull the
// figure as it would a mean.
static double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

static std::string withCommas(long long value)
{
    // The sign is taken off first so that it is not counted as a digit: -1234 becomes 1234, then
    // 1,234, then -1,234.
    std::string digits = std::to_string(value < 0 ? -value : value), text;
    for (size_t i = 0; i < digits.size(); i++) {
        if (i && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return value < 0 ? "-" + text : text;
}

// One section: a title line naming what is measured against what, then rows
// of figure, reference and their ratio.
static void sectionHeader(const std::string &title, const char *figureName, const char *referenceName)
{
    printf("\n%s\n", title.c_str());
    printf("  %-44s %18s %18s %7s\n", "", figureName, referenceName, "ratio");
}

// With decimals at 0 both figures are rounded to whole numbers and get thousands commas, as fits
// bytes and KB: 1234.5 plus 0.5 is cut to 1235 and shown as 1,235. That rounding suits figures
// from zero up. The ratio is taken from the unrounded values.
static void sectionRow(const char *what, double figure, double reference, int decimals = 1)
{
    char a[32], b[32];
    if (decimals)
        snprintf(a, sizeof a, "%.*f", decimals, figure), snprintf(b, sizeof b, "%.*f", decimals, reference);
    else
        snprintf(a, sizeof a, "%s", withCommas((long long)(figure + 0.5)).c_str()),
            snprintf(b, sizeof b, "%s", withCommas((long long)(reference + 0.5)).c_str());
    printf("  %-44s %18s %18s %7.2f\n", what, a, b, reference > 0 ? figure / reference : 0.0);
}

// The peak covers the process's life so far and never falls, so a later reading includes what
// earlier steps needed. It needs a handle that is still open; a failing query gives 0.
static double peakWorkingSetKb(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize / 1024.0;
}

// ---------------------------------------------------------------- start

// A pixel of the window and the colour it has once the screen is painted.
struct PixelCheck {
    // Client coordinates, since pixelsShown reads through the window's client device context.
    int x, y;
    COLORREF colour;
};

static COLORREF bitmapPixel(HDC memory, HBITMAP bitmap, int x, int y)
{
    // A bitmap's pixels can be read once it is selected into a device context. The old object is
    // put back because a bitmap still selected can be neither selected elsewhere nor deleted, and
    // expectedPixels deletes them all at its end.
    HGDIOBJ old = SelectObject(memory, bitmap);
    COLORREF colour = GetPixel(memory, x, y);
    SelectObject(memory, old);
    return colour;
}

static SIZE bitmapSize(HBITMAP bitmap)
{
    // Zeroed first, so a call that fails gives 0 by 0 and addButtonPixels finds no pixels to loop
    // over.
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    SIZE size = {info.bmWidth, info.bmHeight};
    return size;
}

// Up to `count` pixels of a button picture placed at (x0, y0), spread over
// the picture: not white (white is transparent) and unlike the background
// under them, so they show that the button itself has been painted.
static void addButtonPixels(std::vector<PixelCheck> &checks, HDC memory, HBITMAP button, HBITMAP background, int x0,
                            int y0, int count)
{
    SIZE size = bitmapSize(button);
    // Candidates in reading order, row by row, so picking at even steps through the list spreads
    // the checks from the top of the button to its bottom.
    std::vector<PixelCheck> telling;
    for (int y = 0; y < size.cy; y++)
        for (int x = 0; x < size.cx; x++) {
            COLORREF colour = bitmapPixel(memory, button, x, y);
            // A pixel equal to the background beneath it would already match before the button is
            // drawn, and so could not tell the two states apart.
            if (colour != 0xFFFFFF && colour != bitmapPixel(memory, background, x0 + x, y0 + y))
                telling.push_back({x0 + x, y0 + y, colour});
        }
    // Both ends are included: 101 candidates and a count of 4 give the indexes 0, 33, 66 and 100.
    // With fewer candidates than asked some repeat, as 2 candidates give 0, 0, 0 and 1. A count of
    // 1 divides by 1 and takes the first.
    for (int i = 0; i < count && !telling.empty(); i++)
        checks.push_back(telling[(telling.size() - 1) * i / (count > 1 ? count - 1 : 1)]);
}

// What the first complete paint shows, taken from the installer's own
// pictures: the background where no control or text lies, and the install
// and exit buttons where the installer's layout puts them.
static std::vector<PixelCheck> expectedPixels(const std::string &exe)
{
    std::vector<PixelCheck> checks;
    HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!image)
        return checks;
    HBITMAP background = loadSkinPicture(image, IDB_BACKGROUND);
    // The buttons as the English screen at 1x shows them.
    HBITMAP install = loadShownAtOneX(image, IDB_INSTALL_BUTTON);
    HBITMAP exit = loadShownAtOneX(image, IDB_EXIT_BUTTON);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    if (background && install && exit) {
        SIZE size = bitmapSize(background);
        ScreenLayout layout = computeScreenLayout(size.cx, size.cy);
        const POINT open[] = {{100, 50}, {250, 150}, {size.cx - 20, 180}, {8, size.cy - 12}};
        for (const POINT &p : open)
            checks.push_back({p.x, p.y, bitmapPixel(memory, background, p.x, p.y)});
        addButtonPixels(checks, memory, install, background, layout.installButton.x, layout.installButton.y, 4);
        addButtonPixels(checks, memory, exit, background, layout.exitButton.x, layout.exitButton.y, 4);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(background);
    DeleteObject(install);
    DeleteObject(exit);
    FreeLibrary(image);
    return checks;
}

static bool pixelsShown(HWND window, const std::vector<PixelCheck> &checks)
{
    // The window's own device context, so what is read is what this window shows on the screen. It
    // has to be released on each way out, which is why the loop breaks instead of returning.
    HDC dc = GetDC(window);
    if (!dc)
        return false;
    bool shown = true;
    // One differing pixel settles it, which keeps the polls before the first paint cheap. An empty
    // list would count as shown, so the caller has to make sure there are checks.
    for (const PixelCheck &check : checks)
        if (GetPixel(dc, check.x, check.y) != check.colour) {
            shown = false;
            break;
        }
    ReleaseDC(window, dc);
    return shown;
}

static bool chooserFilled(HWND window)
{
    DWORD_PTR count = 0;
    HWND chooser = GetDlgItem(window, IDC_FOLDER_CHOOSER);
    // Sent with a limit of 5 seconds because the installer may be busy filling the list and not
    // answering; a plain SendMessage would hang this process with it. No answer counts as not
    // filled yet, and timeStart asks again.
    return chooser && SendMessageTimeoutA(chooser, CB_GETCOUNT, 0, 0, SMTO_ABORTIFHUNG, 5000, &count) &&
           (LRESULT)count > 0 && (LRESULT)count != CB_ERR;
}

// Filled by timeStart when it returns true. Both times count from just before the process is
// created, so they include loading the program.
struct StartSample {
    double visibleMs;
    double readyMs;
    double peakKb;
};

// Each poll costs a few calls to the Wine server, which the installer's
// registry walk needs too: polling every millisecond made a start on the
// large vendor tree three times slower. So the pause grows with the time
// waited; it stays under half a percent of it.
static void pollPause(double waitedMs)
{
    // 1 ms up to 200 ms waited, then a two-hundredth of the time: 5 ms after one second, 50 ms
    // after ten. A step can thus be seen late by about one pause, besides what the poll itself
    // takes.
    Sleep(waitedMs < 200 ? 1 : (DWORD)(waitedMs / 200));
}

// Handed through EnumThreadWindows as its LPARAM: the title goes in, the window comes out, and
// found stays null when none matches.
struct TitledWindow {
    const char *title;
    HWND found;
};

static BOOL CALLBACK matchTitle(HWND window, LPARAM param)
{
    TitledWindow &search = *(TitledWindow *)param;
    // GetWindowTextA cuts a title at 127 characters here, which both titles in use stay well
    // below.
    char text[128];
    if (GetWindowTextA(window, text, sizeof text) && !strcmp(text, search.title)) {
        search.found = window;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

// Starts a program and watches it from here until it is ready: its window,
// a window of its first thread with that title, is visible, and, when
// pixels are given, its chooser holds entries and those pixels show the
// expected pictures. The time of a step is taken when this process has seen
// it. Then the program is closed.
static bool timeStart(const std::string &exe, const char *title, const std::vector<PixelCheck> *pixels,
                      StartSample &sample)
{
    StartedProgram program;
    // Read before the program is started, so that creating the process belongs to both figures.
    double start = nowMs();
    if (!startProgram(program, exe))
        return false;
    TitledWindow search = {title, nullptr};
    // 0 stands for not seen yet in both.
    double visible = 0, ready = 0;
    // Ends when the program is ready, when the limit has passed or when the program has exited by
    // itself; waitExit(0) asks without waiting. In the last two cases ready is still 0 and the
    // start counts as failed.
    while (!ready && nowMs() - start < startLimitMs && program.waitExit(0) == STILL_ACTIVE) {
        // Looked up until found once and then kept, which spares the later polls an enumeration.
        if (!search.found)
            EnumThreadWindows(program.info.dwThreadId, matchTitle, (LPARAM)&search);
        // Noted the first time the window is seen visible and not changed afterwards.
        if (search.found && !visible && IsWindowVisible(search.found))
            visible = nowMs();
        // The chooser is asked first, so the pixels are not read while the list is still empty.
        // Without pixels, as for the bare dialog, being visible is being ready, and the same
        // reading serves for both.
        if (visible && (!pixels || (chooserFilled(search.found) && pixelsShown(search.found, *pixels))))
            ready = pixels ? nowMs() : visible;
        else
            pollPause(nowMs() - start);
    }
    if (ready) {
        // Whatever the first paint costs is in the peak once it has settled.
        Sleep(200);
        sample.visibleMs = visible - start;
        sample.readyMs = ready - start;
        // Read before the program is told to close, while it still shows its ready state.
        sample.peakKb = peakWorkingSetKb(program.info.hProcess);
    }
    // Posted, not sent, so this process does not wait on a program that may be stuck. It happens
    // after a failed start too, so that none is left running.
    if (search.found)
        PostMessageA(search.found, WM_COMMAND, IDCANCEL, 0);
    // After 20 seconds the program is ended by force; left running, it would take processor time
    // and memory from the next turn.
    if (program.waitExit(20000) == STILL_ACTIVE)
        program.kill();
    return ready != 0;
}

// The bare dialog has no ready time of its own: its visible time is the reference for both
// installer times.
struct StartFigures {
    std::vector<double> installerVisible, installerReady, installerPeak;
    std::vector<double> bareVisible, barePeak;
};

// The installer and the bare dialog take turns, so a change in the
// machine's load falls on both alike; turn 0 only warms up.
static bool measureStarts(int runs, StartFigures &figures)
{
    std::string setup = setupExePath(), bare = windowsPathOf(BARE_DIALOG_EXE_PATH);
    std::vector<PixelCheck> pixels = expectedPixels(setup);
    // The four open points of the background are not enough: at least one button must have given
    // pixels too. This also catches an image or picture that did not load, for which the list is
    // empty.
    if (pixels.size() < 6) {
        fprintf(stderr, "cannot read the installer's pictures from %s\n", setup.c_str());
        return false;
    }
    for (int turn = 0; turn <= runs; turn++) {
        // Fresh for each turn and zeroed, so nothing is carried over from the turn before.
        StartSample installer{}, reference{};
        if (!timeStart(setup, installerTitle, &pixels, installer)) {
            fprintf(stderr, "the installer did not become ready (%s)\n", setup.c_str());
            return false;
        }
        if (!timeStart(bare, bareDialogTitle, nullptr, reference)) {
            fprintf(stderr, "the bare dialog did not become visible (%s)\n", bare.c_str());
            return false;
        }
        if (turn == 0)
            continue;
        // The single runs are printed as they come, so an outlier hidden by the medians can still
        // be seen.
        printf("  start %d: installer visible %.0f ms, painted %.0f ms; bare dialog visible %.0f ms\n", turn,
               installer.visibleMs, installer.readyMs, reference.visibleMs);
        figures.installerVisible.push_back(installer.visibleMs);
        figures.installerReady.push_back(installer.readyMs);
        figures.installerPeak.push_back(installer.peakKb);
        figures.bareVisible.push_back(reference.visibleMs);
        figures.barePeak.push_back(reference.peakKb);
    }
    return true;
}

static void printStarts(int runs, const char *label, const StartFigures &f)
{
    sectionHeader("Start to ready, " + std::string(label) + " (ms, medians of " + std::to_string(runs) + " runs)",
                  "installer", "bare dialog");
    sectionRow("process start -> window visible", median(f.installerVisible), median(f.bareVisible));
    // Painted on one side, visible on the other, since the bare dialog draws nothing that could be
    // waited for.
    sectionRow("process start -> ready (installer: painted)", median(f.installerReady), median(f.bareVisible));
}

// The start of the demo installer (it pauses at the start of every paint
// cycle), of an installer whose payload holds a plug-in image (it does not)
// and of the bare dialog, each to ready as above.
struct StartKinds {
    std::string demo, plugin, bare;
};

static bool timeOneStart(const std::string &exe, bool bare, double &readyMs)
{
    // Before every start alike, the screen is read and the program's image
    // read as data (as the installer's is for its pictures): in a new
    // session the first read of the screen brings up the desktop, and the
    // first of an image maps its file, costs of the session and of this
    // process, not of the program's start.
    HDC screen = GetDC(nullptr);
    GetPixel(screen, 0, 0);
    ReleaseDC(nullptr, screen);
    if (HMODULE image = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE))
        FreeLibrary(image);
    std::vector<PixelCheck> pixels;
    if (!bare) {
        pixels = expectedPixels(exe);
        if (pixels.size() < 6) {
            fprintf(stderr, "cannot read the installer's pictures from %s\n", exe.c_str());
            return false;
        }
    }
    StartSample sample{};
    if (!timeStart(exe, bare ? bareDialogTitle : installerTitle, bare ? nullptr : &pixels, sample)) {
        fprintf(stderr, "%s did not become ready\n", exe.c_str());
        return false;
    }
    readyMs = sample.readyMs;
    return true;
}

// Cold: the first start of one program in this Wine session, which the
// caller has just begun for it.
static int benchFirstStart(const char *kind, const std::string &exe)
{
    double ms = 0;
    if (!timeOneStart(exe, !strcmp(kind, "bare"), ms))
        return 1;
    printf("  first start of the %s: ready %.1f ms\n", kind, ms);
    printf("value first_%s_ms %.1f\n", kind, ms);
    return 0;
}

// Warm: the three take turns in one running session; turn 0 only warms up.
static int benchWarmStarts(int runs, const StartKinds &exes)
{
    std::vector<double> demo, plugin, bare;
    for (int turn = 0; turn <= runs; turn++) {
        double d, p, b;
        if (!timeOneStart(exes.demo, false, d) || !timeOneStart(exes.plugin, false, p) ||
            !timeOneStart(exes.bare, true, b))
            return 1;
        if (turn == 0)
            continue;
        printf("  warm start %d: demo %.1f ms, plug-in installer %.1f ms, bare dialog %.1f ms\n", turn, d, p, b);
        demo.push_back(d);
        plugin.push_back(p);
        bare.push_back(b);
    }
    printf("value warm_demo_ms %.1f\nvalue warm_plugin_ms %.1f\nvalue warm_bare_ms %.1f\n", median(demo),
           median(plugin), median(bare));
    return 0;
}

// ---------------------------------------------------------------- install

struct PayloadItem {
    std::string fileName;  // as the installer writes it
    // The content as it must lie on the disk, already decoded when the resource is packed, so both
    // kinds compare alike.
    std::string bytes;
};

static BOOL CALLBACK collectItem(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
    // Resources with a number for a name have no file name to give; TRUE goes on to the next one.
    if (IS_INTRESOURCE(name))
        return TRUE;
    std::vector<PayloadItem> &items = *(std::vector<PayloadItem> *)param;
    std::string fileName = name;
    // Rewrites the name inside the string's own buffer. The resource itself is still fetched below
    // by its original name, the one under which the module knows it.
    normalizeResourceName(&fileName[0]);
    std::string bytes = resourceBytes(module, name, type);
    if (type == MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE)) {
        // What the installer must write: the packed stream decoded.
        size_t size = 0;
        std::string stream = bytes;
        bytes.clear();
        // When the stream does not state its size, the content stays empty. When it does but
        // decoding fails, a marker text takes its place, which the comparison with a properly
        // installed file will not match.
        if (lzmaDeclaredSize(stream.data(), stream.size(), size)) {
            bytes.resize(size);
            if (lzmaDecodeInto(stream.data(), stream.size(), &bytes[0], size) != 0)
                bytes = "<does not decode>";
        }
    }
    // Copied through c_str(), so the name ends at its first zero byte even where the normalizing
    // has left a longer buffer behind it.
    items.push_back({fileName.c_str(), bytes});
    return TRUE;
}

// Gathers both kinds into one list, the plain ones first, so a build counts the same files
// whichever way it stores them. A type the image does not have adds nothing.
static std::vector<PayloadItem> payloadItems(HMODULE image)
{
    std::vector<PayloadItem> items;
    EnumResourceNamesA(image, MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE), collectItem, (LONG_PTR)&items);
    EnumResourceNamesA(image, MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE), collectItem, (LONG_PTR)&items);
    return items;
}

// Joins folder and name directly, so the folder must end with a backslash. Other files in the
// folder do not matter, and an empty list would pass, which is why the callers refuse one
// beforehand.
static bool folderHoldsPayload(const std::string &folder, const std::vector<PayloadItem> &items)
{
    for (const PayloadItem &item : items) {
        std::string content;
        if (!readWholeFile(folder + item.fileName, content) || content != item.bytes)
            return false;
    }
    return true;
}

struct InstallFigures {
    // New is the pass into a folder just made, Over the second pass onto the same files. The
    // durable pair is CopyFileA with a flush for each file.
    std::vector<double> extractNew, extractOver, copyNew, copyOver, durableNew, durableOver;
    std::vector<double> driven, browsePeak, drivenPeak;
    long long payloadBytes = 0;
    size_t payloadFiles = 0;
};

// extractPayload, the installer's own code, on the product image loaded as
// data, against CopyFileA of the same files; each into a new folder and
// then once more over the files it has just written.
// CopyFileA, then FlushFileBuffers on the copy: a copy that is on the disk
// when it returns, as the installer's files are.
static bool durableCopy(const std::string &from, const std::string &to)
{
    // FALSE lets the copy replace a file that exists, which the second pass depends on.
    if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
        return false;
    // CopyFileA leaves no handle behind, so the copy is opened again for the flush.
    // FlushFileBuffers needs write access, and OPEN_EXISTING keeps the content as it is.
    HANDLE file = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

// The folder is the one the program's browser gave, and file names are appended to it as it
// stands. The peaks are in KB.
struct DrivenInstall {
    std::string folder;
    double installMs = 0, browsePeak = 0, peak = 0;
};

// The real program, driven as a user would: browse to the desktop, install
// (the payload files removed before, so they are new), and read the peak
// working set after the folder browser and again after the install, before
// closing.
static bool driveInstall(const std::string &setup, const std::vector<PayloadItem> &items, DrivenInstall &result)
{
    InstallerDriver driver;
    if (!driver.start(setup)) {
        fprintf(stderr, "the installer did not start\n");
        return false;
    }
    std::string folder = driver.browseToDesktop();
    if (folder.empty()) {
        fprintf(stderr, "the installer's folder browser did not give the desktop\n");
        return false;
    }
    result.folder = folder;
    // Read before the install command, so it holds the start and the folder browser but nothing of
    // the install.
    result.browsePeak = peakWorkingSetKb(driver.program().info.hProcess);
    // Before the clock starts. It also makes sure that files of an earlier run cannot stand in for
    // an install that wrote nothing.
    for (const PayloadItem &item : items)
        DeleteFileA((folder + item.fileName).c_str());
    double start = nowMs();
    // The same command the install button gives, posted so that it returns at once and this
    // process can watch while the installer works.
    PostMessageA(driver.window(), WM_COMMAND, IDOK, 0);
    // The chooser going out of view is taken as the sign of the finished screen. Waiting ends
    // after 60 seconds in any case, and the test below tells the two outcomes apart.
    while (!driver.chooserOutOfView() && nowMs() - start < 60000)
        pollPause(nowMs() - start);
    // Can be late by up to one pause of pollPause, which stays at 1 ms for installs under 200 ms.
    result.installMs = nowMs() - start;
    // The screen alone is not believed: the files in the folder must match the payload as well.
    if (!driver.chooserOutOfView() || !folderHoldsPayload(folder, items)) {
        fprintf(stderr, "the installer did not install into %s\n", folder.c_str());
        return false;
    }
    Sleep(200);  // the finished screen's paint
    result.peak = peakWorkingSetKb(driver.program().info.hProcess);
    driver.closeAndWait();
    return true;
}

static bool measureInstalls(int runs, InstallFigures &figures)
{
    std::string setup = setupExePath();
    HMODULE image = LoadLibraryExA(setup.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // An image that cannot be loaded gives an empty list and so ends in the same message as one
    // without payload.
    std::vector<PayloadItem> items = image ? payloadItems(image) : std::vector<PayloadItem>();
    if (items.empty()) {
        fprintf(stderr, "no payload in %s\n", setup.c_str());
        return false;
    }
    figures.payloadFiles = items.size();
    // Unpacked bytes, since collectItem has decoded the packed items.
    for (const PayloadItem &item : items)
        figures.payloadBytes += (long long)item.bytes.size();

    // The files the copies read, written once from the resources.
    TempFolder sources("twbench_src");
    // Writing the sources out once, ahead of the turns, keeps the cost of reading resources out of
    // the copy times.
    for (const PayloadItem &item : items)
        if (!writeWholeFile(sources.sub(item.fileName), item.bytes))
            return false;
    static ExclusionList noExclusions;
    // An empty list excludes nothing, so extractPayload has to write the full payload that
    // folderHoldsPayload expects.
    noExclusions.clear();

    for (int turn = 0; turn <= runs; turn++) {
        double extractNew, extractOver, copyNew, copyOver;
        {
            // A folder made for this turn, so the first call meets no files and the second meets
            // exactly those the first wrote.
            TempFolder target("twbench_x");
            PayloadJob job{image, target.path().c_str(), &noExclusions, {}, nullptr, 0};
            double start = nowMs();
            bool written = extractPayload(job);
            extractNew = nowMs() - start;
            start = nowMs();
            // The call stands before && written so that the second pass runs even when the first
            // has failed; the other way round it would be skipped.
            written = extractPayload(job) && written;
            extractOver = nowMs() - start;
            // Checked once after both passes and outside their times. It sees what the second pass
            // left behind.
            if (!written || !folderHoldsPayload(target.path(), items)) {
                fprintf(stderr, "extractPayload did not write the payload into %s\n", target.path().c_str());
                return false;
            }
        }
        double durableNew, durableOver;
        // The plain copy first, then the flushed one, each into a folder of its own so that
        // neither finds the other's files.
        for (bool durable : {false, true}) {
            TempFolder target(durable ? "twbench_d" : "twbench_c");
            bool copied = true;
            // Copies the full list and returns the time. It is called twice for each kind, first
            // into the new folder and then over the same files.
            auto copyAll = [&] {
                double start = nowMs();
                for (const PayloadItem &item : items) {
                    std::string from = sources.sub(item.fileName), to = target.sub(item.fileName);
                    // The copy stands before && copied, so a failure is remembered but the
                    // remaining files are still copied and the pass does its full work.
                    copied = (durable ? durableCopy(from, to) : CopyFileA(from.c_str(), to.c_str(), FALSE) != 0) &&
                             copied;
                }
                return nowMs() - start;
            };
            (durable ? durableNew : copyNew) = copyAll();
            (durable ? durableOver : copyOver) = copyAll();
            if (!copied || !folderHoldsPayload(target.path(), items)) {
                fprintf(stderr, "%s did not copy the payload into %s\n", durable ? "the durable copy" : "CopyFileA",
                        target.path().c_str());
                return false;
            }
        }
        if (turn == 0)
            continue;
        printf("  install %d: extractPayload %.1f ms new, %.1f ms over; CopyFileA %.1f ms new, %.1f ms over; "
               "CopyFileA + flush %.1f ms new, %.1f ms over\n",
               turn, extractNew, extractOver, copyNew, copyOver, durableNew, durableOver);
        figures.extractNew.push_back(extractNew);
        figures.extractOver.push_back(extractOver);
        figures.copyNew.push_back(copyNew);
        figures.copyOver.push_back(copyOver);
        figures.durableNew.push_back(durableNew);
        figures.durableOver.push_back(durableOver);
    }
    // Not earlier: the job of each turn reads its payload from this image. The driven installs
    // below start the program file itself.
    FreeLibrary(image);

    // A loop of its own with its own warm-up turn, since here whole installer processes are
    // started and not just the extraction.
    for (int turn = 0; turn <= runs; turn++) {
        DrivenInstall driven;
        if (!driveInstall(setup, items, driven))
            return false;
        if (turn == 0)
            continue;
        printf("  driven install %d: %.1f ms into %s; peak working set %.0f KB after browsing, %.0f KB after "
               "installing\n",
               turn, driven.installMs, driven.folder.c_str(), driven.browsePeak, driven.peak);
        figures.driven.push_back(driven.installMs);
        figures.browsePeak.push_back(driven.browsePeak);
        figures.drivenPeak.push_back(driven.peak);
    }
    return true;
}

static void printInstalls(int runs, const InstallFigures &f)
{
    sectionHeader("Install: " + std::to_string(f.payloadFiles) + " files, " + withCommas(f.payloadBytes) +
                      " bytes (ms, medians of " + std::to_string(runs) + " runs)",
                  "extractPayload", "CopyFileA");
    // CopyFileA returns before the data has to be on the disk, so this ratio includes the price of
    // durability; the section with the flushed copy takes that difference out.
    sectionRow("into a new folder", median(f.extractNew), median(f.copyNew));
    sectionRow("over the same files", median(f.extractOver), median(f.copyOver));
    sectionHeader("The same install against a durable copy (CopyFileA, then FlushFileBuffers on each file; ms)",
                  "extractPayload", "copy + flush");
    sectionRow("into a new folder", median(f.extractNew), median(f.durableNew));
    sectionRow("over the same files", median(f.extractOver), median(f.durableOver));
    sectionHeader("Install in the running installer, driven from outside (ms)", "installer", "CopyFileA");
    // The driven install also finds no files in place, since driveInstall deletes them first, so
    // the copy into a new folder is the matching reference.
    sectionRow("install command -> finished screen", median(f.driven), median(f.copyNew));
}

static void printMemory(int runs, const StartFigures &s, const InstallFigures &i)
{
    sectionHeader("Memory: peak working set (KB, medians of " + std::to_string(runs) + " runs)", "installer",
                  "bare dialog");
    // The bare dialog's peak serves all three rows, as it has no folder browser and installs
    // nothing. The first row comes from the processes timeStart ran, the other two from those of
    // driveInstall.
    sectionRow("after start (ready; bare dialog: visible)", median(s.installerPeak), median(s.barePeak), 0);
    sectionRow("after start and the folder browser", median(i.browsePeak), median(s.barePeak), 0);
    sectionRow("after start, folder browser and install", median(i.drivenPeak), median(s.barePeak), 0);
}

// ---------------------------------------------------------------- size

struct ImageParts {
    // Bytes as they lie in the executable: packed resources count with their packed size, so that
    // subtracting them from the file leaves a true rest. bitmaps takes in the cursors as well.
    long long file = 0, payload = 0, bitmaps = 0;
    int payloadCount = 0, bitmapCount = 0, cursorCount = 0;
    int packedCount = 0, packedPictures = 0;  // of those, packed
};

// Handed through EnumResourceNamesA by address; addResourceSize adds one resource to it at each
// call.
struct ResourceSum {
    long long bytes;
    int count;
};

static BOOL CALLBACK addResourceSize(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param)
{
    ResourceSum &sum = *(ResourceSum *)param;
    // The name may be text or a number in pointer form; passing it on untouched works for both. A
    // resource that is not found adds no bytes but is still counted.
    HRSRC found = FindResourceA(module, name, type);
    sum.bytes += found ? SizeofResource(module, found) : 0;
    sum.count++;
    return TRUE;
}

static ResourceSum resourcesOfType(HMODULE module, LPCSTR type)
{
    // Zero on both counts is also the answer for a type the module does not contain.
    ResourceSum sum = {0, 0};
    EnumResourceNamesA(module, type, addResourceSize, (LONG_PTR)&sum);
    return sum;
}

static bool measureImage(const std::string &path, ImageParts &parts)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    // The high half is widened before the shift, so a file of 4 GiB or more is still sized
    // correctly.
    parts.file = ((long long)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return false;
    ResourceSum payload = resourcesOfType(module, MAKEINTRESOURCEA(PAYLOAD_RESOURCE_TYPE));
    ResourceSum packedPayload = resourcesOfType(module, MAKEINTRESOURCEA(PAYLOAD_PACKED_TYPE));
    ResourceSum bitmaps = resourcesOfType(module, RT_BITMAP);
    ResourceSum packedPictures = resourcesOfType(module, MAKEINTRESOURCEA(PICTURE_PACKED_TYPE));
    // Packed and plain are summed, as both belong to the payload whatever their form. The packed
    // count is kept apart below for the label.
    payload.bytes += packedPayload.bytes;
    payload.count += packedPayload.count;
    bitmaps.bytes += packedPictures.bytes;
    bitmaps.count += packedPictures.count;
    parts.packedCount = packedPayload.count;
    parts.packedPictures = packedPictures.count;
    ResourceSum cursors = resourcesOfType(module, RT_CURSOR);
    ResourceSum cursorGroups = resourcesOfType(module, RT_GROUP_CURSOR);
    // From here on only numbers are used, so the module can go.
    FreeLibrary(module);
    parts.payload = payload.bytes;
    parts.payloadCount = payload.count;
    // A cursor is stored as a group that lists its images and as the images themselves, so the
    // bytes of both types count.
    parts.bitmaps = bitmaps.bytes + cursors.bytes + cursorGroups.bytes;
    parts.bitmapCount = bitmaps.count;
    // The groups give the number of cursors, since one cursor can have several images.
    parts.cursorCount = cursorGroups.count;
    return true;
}

static void sizeRow(const char *what, long long a, long long wholeA, long long b, long long wholeB)
{
    // Each size comes with its share of its own file, 32-bit beside 64-bit; a whole of 0 gives 0.0
    // % instead of a division by zero.
    printf("  %-44s %12s %6.1f%% %12s %6.1f%%\n", what, withCommas(a).c_str(), wholeA ? 100.0 * a / wholeA : 0.0,
           withCommas(b).c_str(), wholeB ? 100.0 * b / wholeB : 0.0);
}

// Takes the four paths in the order of the command line: each executable is followed by the bare
// dialog of the same width.
static int benchSize(char **paths)
{
    std::string exe32 = windowsPathOf(paths[0]), bare32 = windowsPathOf(paths[1]);
    std::string exe64 = windowsPathOf(paths[2]), bare64 = windowsPathOf(paths[3]);
    ImageParts a, b, bareA, bareB;
    if (!measureImage(exe32, a) || !measureImage(exe64, b) || !measureImage(bare32, bareA) ||
        !measureImage(bare64, bareB)) {
        fprintf(stderr, "cannot read the executables' resources\n");
        return 1;
    }
    // What is left once payload, bitmaps and cursors are taken off: a file of 900,000 bytes with
    // 600,000 of payload and 200,000 of bitmaps leaves 100,000. Headers and other resources such
    // as the dialog template are in it.
    long long codeA = a.file - a.payload - a.bitmaps, codeB = b.file - b.payload - b.bitmaps;
    printf("\nSize (bytes)\n  %-44s %12s %7s %12s %7s\n", "", "32-bit", "of file", "64-bit", "of file");
    sizeRow("TarnwickSetup.exe", a.file, a.file, b.file, b.file);
    std::string payloadText = "  payload (" + std::to_string(a.payloadCount) + " files, " +
                              std::to_string(a.packedCount) + " packed)";
    sizeRow(payloadText.c_str(), a.payload, a.file, b.payload, b.file);
    std::string bitmapText = "  bitmaps (" + std::to_string(a.bitmapCount) + ", " +
                             std::to_string(a.packedPictures) + " packed) + cursor (" +
                             std::to_string(a.cursorCount) + ")";
    sizeRow(bitmapText.c_str(), a.bitmaps, a.file, b.bitmaps, b.file);
    sizeRow("  the code's own share (the rest)", codeA, a.file, codeB, b.file);
    sectionHeader("The code's own share against the whole bare dialog (bytes)", "code's share", "bare dialog");
    // The bare dialog is taken whole, being almost nothing but the cost of a program with that
    // template.
    sectionRow("32-bit", (double)codeA, (double)bareA.file, 0);
    sectionRow("64-bit", (double)codeB, (double)bareB.file, 0);
    return 0;
}

// ---------------------------------------------------------------- unpack

// The same payload from a build that packs it and one that stores it as it
// is: extractPayload on each image loaded as data, into a new folder, and
// each installer driven to install it, with its peak working set after.
static int benchUnpack(int runs, const std::string &packedExe, const std::string &rawExe)
{
    HMODULE packed = LoadLibraryExA(packedExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HMODULE raw = LoadLibraryExA(rawExe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    // The raw build's items are the measure for both builds. The packed build's list serves only
    // for the count below.
    std::vector<PayloadItem> items = raw ? payloadItems(raw) : std::vector<PayloadItem>();
    std::vector<PayloadItem> packedItems = packed ? payloadItems(packed) : std::vector<PayloadItem>();
    long long bytes = 0;
    for (const PayloadItem &item : items)
        bytes += (long long)item.bytes.size();
    // Equal counts are a first test that both carry the same payload. The content is proven in the
    // turns, where the files written from the packed image are compared with the raw build's
    // items.
    if (items.empty() || packedItems.size() != items.size()) {
        fprintf(stderr, "%s and %s do not hold one payload\n", packedExe.c_str(), rawExe.c_str());
        return 1;
    }
    static ExclusionList noExclusions;
    noExclusions.clear();
    std::vector<double> packedMs, rawMs, packedDriven, rawDriven, packedPeak, rawPeak;
    for (int turn = 0; turn <= runs; turn++) {
        double ms[2];
        // 0 is the packed build and 1 the raw one. Each gets a folder of its own, so both write
        // new files.
        for (int which = 0; which < 2; which++) {
            TempFolder target("twbench_u");
            PayloadJob job{which == 0 ? packed : raw, target.path().c_str(), &noExclusions, {}};
            double start = nowMs();
            bool written = extractPayload(job);
            ms[which] = nowMs() - start;
            if (!written || !folderHoldsPayload(target.path(), items)) {
                fprintf(stderr, "extractPayload did not write the payload of the %s build\n",
                        which == 0 ? "packed" : "raw");
                return 1;
            }
        }
        DrivenInstall drivenPacked, drivenRaw;
        // The files are deleted inside driveInstall, so the second installer does not find those
        // of the first in the same folder.
        if (!driveInstall(packedExe, items, drivenPacked) || !driveInstall(rawExe, items, drivenRaw))
            return 1;
        if (turn == 0)
            continue;
        printf("  unpack %d: extractPayload %.1f ms packed, %.1f ms raw; driven %.1f ms packed, %.1f ms raw; "
               "peak %.0f KB packed, %.0f KB raw\n",
               turn, ms[0], ms[1], drivenPacked.installMs, drivenRaw.installMs, drivenPacked.peak, drivenRaw.peak);
        packedMs.push_back(ms[0]);
        rawMs.push_back(ms[1]);
        packedDriven.push_back(drivenPacked.installMs);
        rawDriven.push_back(drivenRaw.installMs);
        packedPeak.push_back(drivenPacked.peak);
        rawPeak.push_back(drivenRaw.peak);
    }
    // After the last turn, since the extraction reads from both images in every one of them.
    FreeLibrary(packed);
    FreeLibrary(raw);
    sectionHeader("Install: " + std::to_string(items.size()) + " files, " + withCommas(bytes) +
                      " bytes, from the packed and the raw build (ms, medians of " + std::to_string(runs) + " runs)",
                  "packed", "raw");
    sectionRow("extractPayload into a new folder", median(packedMs), median(rawMs));
    sectionRow("driven: install command -> finished screen", median(packedDriven), median(rawDriven));
    sectionHeader("Memory: peak working set after start, folder browser and install (KB)", "packed", "raw");
    sectionRow("installer", median(packedPeak), median(rawPeak), 0);
    // Printed with its sign: a plus means that the packed build needs more memory at its peak, a
    // minus that it needs less.
    printf("  %-44s %+18.0f\n", "packed - raw", median(packedPeak) - median(rawPeak));
    return 0;
}

// ---------------------------------------------------------------- main

int main(int argc, char **argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc == 6 && !strcmp(argv[1], "size"))
        return benchSize(argv + 2);
    int runs = argc >= 4 ? atoi(argv[2]) : 0;
    if (argc == 4 && !strcmp(argv[1], "first"))
        return benchFirstStart(argv[2], windowsPathOf(argv[3]));
    if (runs > 0 && argc == 6 && !strcmp(argv[1], "warm"))
        return benchWarmStarts(runs, StartKinds{windowsPathOf(argv[3]), windowsPathOf(argv[4]), windowsPathOf(argv[5])});
    if (runs > 0 && argc == 5 && !strcmp(argv[1], "unpack"))
        return benchUnpack(runs, windowsPathOf(argv[3]), windowsPathOf(argv[4]));
    if (runs > 0 && argc == 4 && !strcmp(argv[1], "product")) {
        StartFigures starts;
        InstallFigures installs;
        if (!measureStarts(runs, starts) || !measureInstalls(runs, installs))
            return 1;
        printStarts(runs, argv[3], starts);
        printInstalls(runs, installs);
        printMemory(runs, starts, installs);
        printf("value ready_ms %.1f\n", median(starts.installerReady));
        return 0;
    }
    if (runs > 0 && (argc == 4 || argc == 6) && !strcmp(argv[1], "start")) {
        StartFigures starts;
        if (!measureStarts(runs, starts))
            return 1;
        printStarts(runs, argv[3], starts);
        if (argc == 6) {
            sectionHeader("The installer's start, " + std::string(argv[3]) + " against " + argv[4] + " (ms)", argv[3],
                          argv[4]);
            sectionRow("process start -> ready (painted)", median(starts.installerReady), atof(argv[5]));
        }
        sectionHeader("Memory: peak working set after start (KB)", "installer", "bare dialog");
        sectionRow("ready (bare dialog: visible)", median(starts.installerPeak), median(starts.barePeak), 0);
        return 0;
    }
    fprintf(stderr, "usage: bench_product product RUNS LABEL | start RUNS LABEL [REFERENCE_LABEL REFERENCE_MS]\n"
                    "       bench_product size EXE32 BARE32 EXE64 BARE64   (Unix paths)\n"
                    "       bench_product unpack RUNS PACKED_EXE RAW_EXE     (Unix paths)\n"
                    "       bench_product first demo|plugin|bare EXE        (Unix path)\n"
                    "       bench_product warm RUNS DEMO_EXE PLUGIN_EXE BARE_EXE   (Unix paths)\n");
    return 2;
}
