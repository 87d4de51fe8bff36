// The installer in the user's language: run under a Unix locale that sets
// Wine's UI language (TARNWICK_WINE_LOCALE, made in the build tree), it
// shows the language tests/app/CMakeLists.txt expects for that locale
// (the first argument, a LANGID in hex) in its reader names and message
// boxes, each as that language's carried texts give it, with a word of that
// language (the second argument) in its prompt.
#include "app/button_words.h"
#include "app/component_table.h"
#include "app/installer_texts.h"
#include "app/language_texts.h"
#include "app/screen_layout.h"
#include "base/maker_identity.h"
#include "base/wide_text.h"
#include "resources/resource_ids.h"
#include "skin/script_font.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_window.h"
#include "support/button_look.h"
#include "support/installer_driver.h"
#include "support/registry_fixture.h"
#include "support/screen_reader.h"
#include "support/text_shape.h"
#include <gtest/gtest.h>
#include <map>
#include <shellapi.h>
#include <stdlib.h>
#include <algorithm>
#include <limits.h>

namespace {

// The test's own arguments after gtest's, wide: under ja_JP the ANSI code
// page is 932.
std::wstring argument(int index)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> own;
    for (int i = 1; i < count; i++)
        if (wcsncmp(arguments[i], L"--gtest", 7) != 0)
            own.push_back(arguments[i]);
    LocalFree(arguments);
    return index < (int)own.size() ? own[index] : L"";
}

// The installer under test: the third argument's (a Unix path), else the
// build's own.
std::string installerPath()
{
    std::wstring given = argument(2);
    return given.empty() ? setupExePath() : windowsPathOf(utf8Of(given));
}

unsigned short expectedLanguage()
{
    return (unsigned short)wcstoul(argument(0).c_str(), nullptr, 16);
}

// The carried texts of the language the test expects, as the installer
// holds them: read from its own resources.
bool expectedTextsOf(const std::string &installer, LanguageTexts &texts)
{
    HMODULE image = LoadLibraryExA(installer.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    unsigned short wanted = expectedLanguage();
    bool found = false;
    for (int i = 1; image && !found; i++) {
        size_t size = 0;
        char *bytes = loadCarriedLanguage(image, i, size);
        if (!bytes)
            break;
        if (languageOfTexts(bytes, size) == wanted) {
            texts.apply(bytes, size);
            texts.nameMaker(makerName);
            found = true;
        }
        HeapFree(GetProcessHeap(), 0, bytes);
    }
    if (image)
        FreeLibrary(image);
    return found;
}

bool expectedTexts(LanguageTexts &texts)
{
    return expectedTextsOf(installerPath(), texts);
}

LanguageTexts &expected()
{
    static LanguageTexts texts;
    return texts;
}

// The check boxes' frames: squares as high as the strip of their pictures.
int selectorFrameWidth(HMODULE image)
{
    HBITMAP strip = loadSkinPicture(image, IDB_SELECTOR_STRIP);
    BITMAP facts = {};
    int height = strip && GetObjectW(strip, sizeof facts, &facts) ? facts.bmHeight : 0;
    if (strip)
        DeleteObject(strip);
    return height;
}

// The window, waited for by its title in the language.
bool startIn(InstallerDriver &installer, const std::string &exe, const LanguageTexts &w)
{
    return installer.start(exe, utf8Of(w[textTitle]).c_str());
}

TEST(Language, UserLanguageIsTheExpectedOne)
{
    unsigned short wanted = expectedLanguage();
    unsigned short carried[] = {0x0409, wanted};
    // The locale gave Wine the language meant, or the test tests nothing.
    EXPECT_EQ(chooseLanguage(carried, 2, GetUserDefaultUILanguage()) == 1, wanted != 0x0409)
        << std::hex << GetUserDefaultUILanguage();
}

TEST(Language, ScreenAndReaderNamesAreInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), expected()));
    ScreenReader reader;
    ASSERT_TRUE(reader.open(installer.window()));
    std::vector<std::string> names;
    for (const ReaderItem &item : reader.items())
        names.push_back(item.name);
    for (TextKey key : {textPrompt, textInstallName, textExitName}) {
        std::string name = utf8Of(w[key]);
        std::string all;
        for (const std::string &n : names)
            all += "\n  " + n;
        // The prompt names the chooser too, as its label.
        EXPECT_EQ(key == textPrompt ? 2 : 1, std::count(names.begin(), names.end(), name)) << name << " among:" << all;
    }
    std::wstring word = argument(1);
    ASSERT_FALSE(word.empty());
    EXPECT_NE(nullptr, wcsstr(w[textPrompt], word.c_str())) << utf8Of(w[textPrompt]);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The components' check boxes: each captioned, and its status line shown
// over it, in the language's own words where it gives them, else in the
// build's. Painted in the face chosen for everything the screen draws.
TEST(Language, ComponentsAreInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    HMODULE image = LoadLibraryExA(installerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(IDR_COMPONENTS), RT_RCDATA);
    ASSERT_NE(nullptr, found);
    ComponentText table[componentSlotCount];
    int count = readComponentTable((const char *)LockResource(LoadResource(image, found)),
                                   SizeofResource(image, found), table, componentSlotCount);
    ASSERT_GT(count, 0);
    std::wstring captions[componentSlotCount], statuses[componentSlotCount];
    std::vector<const wchar_t *> drawn = {w[textPrompt],       w[textFinished1],  w[textFinished2],
                                          w[textFinished3],    w[textLinkStatus], w[textInstallStatus],
                                          w[textExitStatus],   w[textFinishStatus]};
    for (int i = 0; i < count; i++) {
        const ComponentWords &own = w.components[i];
        captions[i] = own.caption[0] ? own.caption : wideOf(table[i].caption);
        statuses[i] = own.status[0] ? own.status : wideOf(table[i].status);
        drawn.push_back(captions[i].c_str());
        drawn.push_back(statuses[i].c_str());
    }

    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), expected()));
    HWND window = installer.window();
    ScreenReader reader;
    ASSERT_TRUE(reader.open(window));
    RECT client;
    GetClientRect(window, &client);
    // Right to left, each box stands at its mirrored place, its status line right-aligned.
    bool rightToLeft = readsRightToLeft(w.language);
    ScreenLayout l = computeScreenLayout(client.right, client.bottom, 100, rightToLeft);
    int boxLeft = placedLeft(l, l.sidePanel, l.selector.x, selectorFrameWidth(image));
    TextShape background(image, client.right, client.bottom);
    ASSERT_TRUE(background.loaded());
    background.rightToLeft = rightToLeft;
    screenScriptFont = chooseScriptFont(w.language, drawn.data(), (int)drawn.size());
    HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", 13, 0);
    screenScriptFont = ScriptFont{};
    for (int i = 0; i < count; i++) {
        ReaderItem box = reader.item(utf8Of(captions[i]));
        EXPECT_EQ(ROLE_SYSTEM_CHECKBUTTON, box.role) << utf8Of(captions[i]);
        int top = l.selector.y + i * l.selectorStep;
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(boxLeft + 6, top + 6));
        const RECT &line = l.statusLine;
        PixelShape status = background.drawn(rightToLeft ? line.right : line.left, line.top, statuses[i], line, font);
        EXPECT_FALSE(status.empty());
        EXPECT_TRUE(status == shapeOnWindow(window, background, line, status)) << "status line: " << utf8Of(statuses[i]);
    }
    DeleteObject(font);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The columns where the window shows other pixels than its background in
// an area: where a text's ink starts and ends.
struct InkSpan {
    int left = INT_MAX, right = INT_MIN;  // right: the last column inked
    bool empty() const { return right < left; }
};

InkSpan inkOf(HWND window, const TextShape &background, const RECT &area)
{
    HDC dc = GetDC(window);
    PixelShape points = TextShape::changed(dc, background.dc, area);
    ReleaseDC(window, dc);
    InkSpan span;
    for (const auto &point : points) {
        span.left = std::min(span.left, point.first);
        span.right = std::max(span.right, point.first);
    }
    return span;
}

// The ink of the chooser's closed field: the columns of a band through its
// middle, clear of its edges and its drop button, whose colour is not the
// band's most common one (the field's fill).
struct FieldBand {
    int left, right;  // the columns looked at
};
FieldBand fieldBandOf(HWND chooser)
{
    RECT client;
    GetClientRect(chooser, &client);
    const int edge = 6;
    return {edge, client.right - GetSystemMetrics(SM_CXVSCROLL) - edge};
}
// Read from the dialog's pixels: the chooser's own window gives none to
// another process.
InkSpan fieldInkOf(HWND dialog, HWND chooser)
{
    RECT client, box;
    GetClientRect(chooser, &client);
    GetWindowRect(chooser, &box);
    POINT origin = {0, 0};
    ClientToScreen(chooser, &origin);
    ScreenToClient(dialog, &origin);
    FieldBand band = fieldBandOf(chooser);
    const int top = client.bottom / 2 - 3, bottom = client.bottom / 2 + 3;
    HDC dc = GetDC(dialog);
    std::map<COLORREF, int> counts;
    std::vector<COLORREF> seen;
    for (int y = top; y < bottom; y++)
        for (int x = band.left; x < band.right; x++) {
            seen.push_back(GetPixel(dc, origin.x + x, origin.y + y));
            counts[seen.back()]++;
        }
    ReleaseDC(dialog, dc);
    COLORREF fill = CLR_INVALID;
    int most = 0;
    for (const auto &c : counts)
        if (c.second > most)
            most = c.second, fill = c.first;
    InkSpan span;
    size_t i = 0;
    for (int y = top; y < bottom; y++)
        for (int x = band.left; x < band.right; x++)
            if (seen[i++] != fill) {
                span.left = std::min(span.left, x);
                span.right = std::max(span.right, x);
            }
    return span;
}

// Right to left (Arabic, Hebrew) the screen is mirrored: the prompt ends at
// the right margin, as far from the edge as it starts from the left left
// to right; the first check box stands at its mirrored place with its
// caption left of it; the link ends where it otherwise starts; the status
// line is right-aligned; the chooser reads right to left, its entry ending
// at the field's right; a reader finds
// the prompt where it is drawn. Left to right, each as it always was.
TEST(Language, ScreenFollowsTheReadingDirection)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    const bool rightToLeft = readsRightToLeft(w.language);
    HMODULE image = LoadLibraryExA(installerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), w));
    HWND window = installer.window();
    RECT client;
    GetClientRect(window, &client);
    ScreenLayout l = computeScreenLayout(client.right, client.bottom, 100, rightToLeft);
    TextShape background(image, client.right, client.bottom);
    ASSERT_TRUE(background.loaded());
    const int slack = 3;  // a glyph's side bearing

    // The prompt's line across the whole width, above the chooser: painted
    // once it has ink, and its ends, which no text reaches, show the
    // background.
    const RECT promptLine = {0, l.prompt.y, client.right, l.prompt.y + 16};
    const int edge = l.prompt.x / 2;
    InkSpan prompt;
    ASSERT_TRUE(waitUntil([&] {
        prompt = inkOf(window, background, promptLine);
        return !prompt.empty() && prompt.left >= edge && prompt.right < client.right - edge;
    }, 10000)) << prompt.left << " to " << prompt.right;
    if (rightToLeft) {
        EXPECT_NEAR(client.right - l.prompt.x, prompt.right + 1, slack) << "ends at the right margin";
        EXPECT_GT(prompt.left, l.prompt.x + 2 * slack) << "nothing at the left margin";
    } else {
        EXPECT_NEAR(l.prompt.x, prompt.left, slack);
    }

    // The first check box's row: the frame, the ink before it and after it.
    const int frameWidth = selectorFrameWidth(image);
    ASSERT_GT(frameWidth, 0);
    const int boxLeft = placedLeft(l, l.sidePanel, l.selector.x, frameWidth), boxRight = boxLeft + frameWidth;
    const int top = l.selector.y, bottom = l.selector.y + 14;
    EXPECT_EQ(rightToLeft ? l.sidePanel.left + l.sidePanel.right - l.selector.x : l.selector.x + frameWidth, boxRight);
    EXPECT_FALSE(inkOf(window, background, RECT{boxLeft, top, boxRight, bottom}).empty()) << "the box at " << boxLeft;
    InkSpan before = inkOf(window, background, RECT{l.sidePanel.left, top, boxLeft, bottom});
    InkSpan after = inkOf(window, background, RECT{boxRight, top, client.right, bottom});
    const int captionOffset = 20;  // from the frame's left edge, left to right; mirrored, from its right
    if (rightToLeft) {
        EXPECT_TRUE(after.empty()) << "nothing right of the box, from " << after.left;
        ASSERT_FALSE(before.empty()) << "the caption left of its box";
        EXPECT_NEAR(boxRight - captionOffset, before.right + 1, slack);
    } else {
        EXPECT_TRUE(before.empty()) << "nothing left of the box, from " << before.left;
        ASSERT_FALSE(after.empty()) << "the caption right of its box";
        EXPECT_NEAR(boxLeft + captionOffset, after.left, slack);
    }

    // The link, where the build has one.
    InkSpan link = inkOf(window, background, RECT{l.sidePanel.left, l.link.y, client.right, l.link.y + 14});
    if (!link.empty()) {
        if (rightToLeft)
            EXPECT_NEAR(placedLeft(l, l.sidePanel, l.link.x, 0), link.right + 1, slack);
        else
            EXPECT_NEAR(l.link.x, link.left, slack);
    }

    // The box's status line, shown while the pointer is over it.
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(boxLeft + frameWidth / 2, top + frameWidth / 2));
    RECT line = l.statusLine;
    line.bottom = std::min(line.bottom, client.bottom);
    InkSpan status;
    ASSERT_TRUE(waitUntil([&] { return !(status = inkOf(window, background, line)).empty(); }, 10000));
    if (rightToLeft) {
        EXPECT_NEAR(line.right, status.right + 1, slack) << "right-aligned";
        EXPECT_GT(status.left, line.left + slack);
    } else {
        EXPECT_NEAR(line.left, status.left, slack);
    }

    // The chooser reads right to left.
    const LONG_PTR mirrored = WS_EX_RTLREADING | WS_EX_RIGHT | WS_EX_LEFTSCROLLBAR;
    EXPECT_EQ(rightToLeft ? mirrored : 0, GetWindowLongPtrW(installer.chooser(), GWL_EXSTYLE) & mirrored);
    // Its entry ends at the field's right, or starts at its left.
    FieldBand band = fieldBandOf(installer.chooser());
    InkSpan entry;
    ASSERT_TRUE(waitUntil([&] { return !(entry = fieldInkOf(window, installer.chooser())).empty(); }, 10000));
    const int closeBy = 6, awayBy = 20;  // the text's inset and a glyph's bearing; clearly away
    if (rightToLeft) {
        EXPECT_GE(entry.right + closeBy, band.right) << "ends at the right: " << entry.left << " to " << entry.right;
        EXPECT_GT(entry.left, band.left + awayBy) << "nothing at the left";
    } else {
        EXPECT_LE(entry.left, band.left + closeBy) << "starts at the left: " << entry.left << " to " << entry.right;
        EXPECT_LT(entry.right, band.right - awayBy) << "nothing at the right";
    }

    // A reader's prompt: where it is drawn.
    ScreenReader reader;
    ASSERT_TRUE(reader.open(window));
    ReaderItem item = reader.item(utf8Of(w[textPrompt]), ROLE_SYSTEM_STATICTEXT);
    RECT place = item.location;
    MapWindowPoints(nullptr, window, (POINT *)&place, 2);
    if (rightToLeft)
        EXPECT_EQ(client.right - l.prompt.x, place.right);
    else
        EXPECT_EQ(l.prompt.x, place.left);
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The finished screen: right to left, each finished line ends at the
// mirror of the place where, left to right, the lines start (the first
// left to right may start with spaces, which place it).
TEST(Language, FinishedLinesFollowTheReadingDirection)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    const bool rightToLeft = readsRightToLeft(w.language);
    TempFolder base{"finished"};
    ScratchRegistry registry;
    std::string plugins = base.sub("Plug-Ins");
    ASSERT_TRUE(makeFolders(plugins));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, std::string("software\\") + makerName + "\\" +
                                   uniqueKeyName("finished"), "PluginPath", plugins));
    HMODULE image = LoadLibraryExA(installerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), w));
    HWND window = installer.window();
    ASSERT_TRUE(installer.installAndWaitFinished());
    RECT client;
    GetClientRect(window, &client);
    ScreenLayout l = computeScreenLayout(client.right, client.bottom, 100, rightToLeft);
    TextShape background(image, client.right, client.bottom);
    ASSERT_TRUE(background.loaded());
    const int slack = 3;
    for (int i = rightToLeft ? 0 : 1; i < 3; i++) {
        SCOPED_TRACE(i);
        const RECT band = {l.sidePanel.left, l.finishedTextY[i], client.right, l.finishedTextY[i] + 16};
        // Painted once two reads find the same ink.
        InkSpan ink, last;
        ASSERT_TRUE(waitUntil([&] {
            last = ink;
            ink = inkOf(window, background, band);
            return !ink.empty() && ink.left == last.left && ink.right == last.right;
        }, 10000));
        if (rightToLeft)
            EXPECT_NEAR(placedLeft(l, l.sidePanel, l.finishedTextX, 0), ink.right + 1, slack);
        else
            EXPECT_NEAR(l.finishedTextX, ink.left, slack);
    }
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A folder that cannot be made: the box says so in the language.
TEST(Language, FolderFailureBoxIsInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    TempFolder base{"language"};
    ScratchRegistry registry;
    std::string plugins = base.sub("Plug-Ins");
    ASSERT_TRUE(makeFolders(plugins));
    ASSERT_TRUE(writeWholeFile(plugins + "\\" + makerName, "in the way"));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, std::string("software\\") + makerName + "\\" +
                                   uniqueKeyName("language"), "PluginPath", plugins));
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), expected()));
    PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);
    HWND box = waitForOwnedWindow(installer.window(), "#32770", 20000);
    ASSERT_NE(nullptr, box);
    wchar_t text[1600] = L"";
    GetDlgItemTextW(box, 0xFFFF, text, 1600);
    std::wstring message = text;
    // The template up to the folder, and its last sentence, as the language has them.
    std::wstring pattern = expected()[textFolderFailure];
    std::wstring opening = pattern.substr(0, pattern.find(L"{folder}"));
    std::wstring closing = pattern.substr(pattern.rfind(L"\r\n") + 2);
    EXPECT_EQ(opening, message.substr(0, opening.size())) << utf8Of(message);
    EXPECT_NE(std::wstring::npos, message.find(closing)) << utf8Of(message);
    // Windows names the folder in its own case.
    std::wstring folded = message, folder = wideOf(plugins);
    CharLowerW(&folded[0]);
    CharLowerW(&folder[0]);
    EXPECT_NE(std::wstring::npos, folded.find(folder)) << utf8Of(message);
    // Captioned with the window's title, in the language.
    wchar_t caption[200] = L"";
    GetWindowTextW(box, caption, 200);
    EXPECT_STREQ(expected()[textTitle], caption);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The folder browser's title: the modern picker's caption, the old
// browser's line above its tree.
TEST(Language, FolderBrowserLineIsInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), expected()));
    installer.chooseBrowseEntry();
    HWND browser = waitForOwnedWindow(installer.window(), "#32770", 20000);
    ASSERT_NE(nullptr, browser);
    std::vector<std::wstring> texts = browserTexts(browser);
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), std::wstring(expected()[textBrowseTitle])))
        << utf8Of(expected()[textBrowseTitle]);
    PostMessageA(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(browser); }, 10000));
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The window's title, the browse entry and the name a reader gives it, as
// the language words them.
TEST(Language, TitleAndBrowseEntryAreInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), w)) << utf8Of(w[textTitle]);
    wchar_t title[200] = L"";
    GetWindowTextW(installer.window(), title, 200);
    EXPECT_STREQ(w[textTitle], title);
    EXPECT_EQ(nullptr, wcsstr(title, L"{maker}"));

    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(utf8Of(w[textBrowseEntry]), entries.back());

    // The browse entry chosen (no browser opens without the list's
    // notice): a reader hears what it does.
    SendMessageW(installer.chooser(), CB_SETCURSEL, entries.size() - 1, 0);
    ScreenReader reader;
    ASSERT_TRUE(reader.open(installer.window()));
    std::vector<ReaderItem> items = reader.items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(ROLE_SYSTEM_COMBOBOX, items[0].role);
    EXPECT_EQ(utf8Of(w[textPrompt]), items[0].name);
    EXPECT_EQ(utf8Of(w[textBrowseEntryName]), items[0].value);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A host's words beside its name: Photoshop's folder of every version,
// made in the 64-bit Common Files for the test, listed by an installer of
// plug-ins (which looks for today's hosts).
TEST(Language, HostWordsAreInIt)
{
    static LanguageTexts w;
    ASSERT_TRUE(expectedTextsOf(WIDTHS_SETUP_EXE_PATH, w));
    std::string common = environmentText("CommonProgramW6432");
    ASSERT_FALSE(common.empty());
    MadeFolders made;
    ASSERT_TRUE(made.folder(common + "\\Adobe\\Plug-Ins\\CC"));
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, WIDTHS_SETUP_EXE_PATH, w));
    wchar_t host[100];
    TemplateValue photoshop = {L"host", L"Photoshop"};
    ASSERT_TRUE(fillTemplate(host, 100, w[textHostAllVersions], &photoshop, 1));
    std::string label = utf8Of(host) + ": ";
    std::string all;
    int labelled = 0;
    for (const std::string &entry : installer.chooserEntries()) {
        labelled += entry.compare(0, label.size(), label) == 0;
        all += "\n  " + entry;
    }
    EXPECT_EQ(1, labelled) << label << " among:" << all;
    EXPECT_EQ(1602u, installer.closeAndWait());  // an installer of plug-ins, closed: cancelled
}

// Whether the language counts 2-4 in a form of their own (few): Polish,
// Russian, Ukrainian, Czech.
bool countsFew(unsigned short language)
{
    switch (PRIMARYLANGID(language)) {
    case LANG_POLISH:
    case LANG_RUSSIAN:
    case LANG_UKRAINIAN:
    case LANG_CZECH:
    case LANG_ARABIC:
        return true;
    }
    return false;
}

// Items that fail, counted in the language: a folder stands in the way of
// each of the first of six texture files. The box names the first and
// counts the others in the form the count takes: with 2 failed, 1 more
// (one); with 5, 4 more (few in Polish, Russian, Ukrainian, Czech and
// Arabic, other in Hebrew and the languages of one and other), of which the
// 5th is not kept with its reason. A form whose text is another's (Turkish
// one and other) is seen where that one is; a form worded without the
// figure (Arabic and Hebrew two) is found whole.
TEST(Language, FailedItemsAreCountedInIt)
{
    static LanguageTexts w;
    ASSERT_TRUE(expectedTextsOf(SIX_ITEMS_SETUP_EXE_PATH, w));
    const struct {
        int failed;
        PluralForm few, rest;  // the form of the count of the others
    } cases[] = {{1, pluralFormCount, pluralFormCount}, {2, pluralOne, pluralOne}, {5, pluralFew, pluralOther}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.failed);
        TempFolder base{"counted"};
        ScratchRegistry registry;
        std::string plugins = base.sub("Plug-Ins");
        for (int i = 1; i <= c.failed; i++)
            ASSERT_TRUE(makeFolders(plugins + "\\" + makerName + "\\GlimmerockTextures" + std::to_string(i) + ".8tx"));
        ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, std::string("software\\") + makerName + "\\" +
                                       uniqueKeyName("counted"), "PluginPath", plugins));
        InstallerDriver installer;
        ASSERT_TRUE(startIn(installer, SIX_ITEMS_SETUP_EXE_PATH, w));
        PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);
        HWND box = waitForOwnedWindow(installer.window(), "#32770", 20000);
        ASSERT_NE(nullptr, box);
        wchar_t text[1600] = L"", caption[200] = L"";
        GetDlgItemTextW(box, 0xFFFF, text, 1600);
        GetWindowTextW(box, caption, 200);
        std::wstring message = text;
        EXPECT_STREQ(w[textTitle], caption);
        std::wstring headline = w[textInstallFolder];
        EXPECT_EQ(headline.substr(0, headline.find(L"{item}")), message.substr(0, headline.find(L"{item}")))
            << utf8Of(message);
        EXPECT_NE(std::wstring::npos, message.find(L"GlimmerockTextures1.8tx")) << utf8Of(message);
        // Every counted text's words, around the count.
        int others = c.failed - 1;
        auto filledOf = [&](TextKey key) {
            std::wstring pattern = w[key];
            size_t at = pattern.find(L"{count}");
            if (pattern.empty() || at == std::wstring::npos)
                return pattern;
            return pattern.substr(0, at) + std::to_wstring(others) + pattern.substr(at + 7);
        };
        // The others' reasons are known while every failed item is kept (4).
        std::wstring meant;
        if (others > 0)
            meant = filledOf(countedTextKey(c.failed <= 4 ? textMoreSameZero : textMoreZero,
                                            pluralForm(w.language, (unsigned long)others)));
        EXPECT_EQ(others > 0, !meant.empty());
        for (TextKey zeroForm : {textMoreSameZero, textMoreZero})
            for (int form = 0; form < pluralFormCount; form++) {
                std::wstring filled = filledOf(countedTextKey(zeroForm, (PluralForm)form));
                if (filled.empty())
                    continue;
                EXPECT_EQ(filled == meant, message.find(filled) != std::wstring::npos)
                    << textKeyNames[countedTextKey(zeroForm, (PluralForm)form)] << " in " << utf8Of(message);
            }
        // The form itself, as the language names it.
        bool countsNone = PRIMARYLANGID(w.language) == LANG_JAPANESE || PRIMARYLANGID(w.language) == LANG_CHINESE ||
                          PRIMARYLANGID(w.language) == LANG_KOREAN;
        if (others > 0)
            EXPECT_EQ(countsNone ? pluralOther : countsFew(w.language) ? c.few : c.rest,
                      pluralForm(w.language, (unsigned long)others));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));
        EXPECT_EQ(0u, installer.closeAndWait());
    }
}

// The window's pixels over a picture of width x height at `at` that
// differ from it, white being the picture's transparent colour.
int differingFromPicture(HWND window, HBITMAP picture, POINT at, RECT *changed = nullptr)
{
    BITMAP info = {};
    if (!picture || !GetObjectA(picture, sizeof info, &info))
        return -1;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ kept = SelectObject(dc, picture);
    HDC windowDC = GetDC(window);
    int differing = 0;
    RECT box = {info.bmWidth, info.bmHeight, -1, -1};
    for (int y = 0; y < info.bmHeight; y++)
        for (int x = 0; x < info.bmWidth; x++) {
            COLORREF want = GetPixel(dc, x, y);
            if (want != 0xFFFFFF && GetPixel(windowDC, at.x + x, at.y + y) != want) {
                differing++;
                box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                       std::max<LONG>(box.bottom, y)};
            }
        }
    ReleaseDC(window, windowDC);
    SelectObject(dc, kept);
    DeleteDC(dc);
    if (changed)
        *changed = box;
    return differing;
}

// The face the installer chooses for everything its screen draws.
ScriptFont screenFaceOf(HMODULE image, const LanguageTexts &w)
{
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(IDR_COMPONENTS), RT_RCDATA);
    ComponentText table[componentSlotCount];
    int count = found ? readComponentTable((const char *)LockResource(LoadResource(image, found)),
                                           SizeofResource(image, found), table, componentSlotCount)
                      : 0;
    std::wstring components[2 * componentSlotCount];
    std::vector<const wchar_t *> drawn = {w[textPrompt],        w[textFinished1],      w[textFinished2],
                                          w[textFinished3],     w[textLinkStatus],     w[textInstallStatus],
                                          w[textExitStatus],    w[textFinishStatus],   w[textInstallProgress],
                                          w[textExitName],      w[textInstallName],    w[textFinishName]};
    HRSRC panel = FindResourceA(image, MAKEINTRESOURCEA(IDB_SUBTITLE_PANEL), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE));
    if (panel || FindResourceA(image, MAKEINTRESOURCEA(IDB_SUBTITLE_PANEL), RT_BITMAP))
        drawn.push_back(w[textSubtitle]);
    for (int i = 0; i < count; i++) {
        const ComponentWords &own = w.components[i];
        components[2 * i] = own.caption[0] ? own.caption : wideOf(table[i].caption);
        components[2 * i + 1] = own.status[0] ? own.status : wideOf(table[i].status);
        drawn.push_back(components[2 * i].c_str());
        drawn.push_back(components[2 * i + 1].c_str());
    }
    return chooseScriptFont(w.language, drawn.data(), (int)drawn.size());
}

// Install and Exit say the language's word: drawn over the wordless
// picture in the screen's face, centred, a pixel right and down while
// pressed; in English at 1x the kit's worded pictures, as they always were.
TEST(Language, ButtonWordsAreInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    HMODULE image = LoadLibraryExA(installerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    screenScriptFont = screenFaceOf(image, w);

    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), expected()));
    HWND window = installer.window();
    RECT client;
    GetClientRect(window, &client);
    ASSERT_EQ(500, client.right) << "the test's prefix is at 96 DPI";
    ScreenLayout l = computeScreenLayout(client.right, client.bottom);
    auto load = [image](unsigned id) { return loadSkinPicture(image, id); };
    struct Case {
        int button;
        POINT at;
        TextKey word;
    } cases[] = {{buttonInstall, l.installButton, textInstallName}, {buttonExit, l.exitButton, textExitName}};
    for (const Case &c : cases) {
        std::wstring word = w[c.word];
        bool english = word == englishButtonWord(c.button);
        HBITMAP shown = buttonAsShown(image, c.button, 100, 100, word, load);
        ASSERT_NE(nullptr, shown) << utf8Of(word);
        EXPECT_TRUE(waitUntil([&] { return differingFromPicture(window, shown, c.at) == 0; }))
            << utf8Of(word) << ": " << differingFromPicture(window, shown, c.at) << " pixels differ";
        HBITMAP worded = loadSkinPicture(image, wordedButtonId(c.button));
        HBITMAP wordless = loadSkinPicture(image, wordlessButtonId(c.button));
        RECT ink = {};
        int wordPixels = differingFromPicture(window, wordless, c.at, &ink);
        if (english) {
            // Today's pixels: the worded picture itself.
            EXPECT_EQ(0, differingFromPicture(window, worded, c.at)) << utf8Of(word);
        } else {
            EXPECT_GT(differingFromPicture(window, worded, c.at), 20) << utf8Of(word) << " looks as the English";
        }
        // The word's ink, in the button's middle (a maker's worded
        // buttons have no wordless pictures to tell it by).
        BITMAP size = {};
        GetObjectA(wordless, sizeof size, &size);
        HRSRC wordedText = FindResourceA(image, MAKEINTRESOURCEA(IDR_WORDED_BUTTONS), RT_RCDATA);
        bool oneLanguage = wordedText && *(const char *)LockResource(LoadResource(image, wordedText)) == '*';
        if (oneLanguage) {
            EXPECT_EQ(0, wordPixels) << utf8Of(word) << ": no word is drawn over a worded picture";
        } else {
            EXPECT_GT(wordPixels, 20) << utf8Of(word);
            EXPECT_LE(std::abs((int)(ink.left + ink.right) - (int)size.bmWidth), 4) << utf8Of(word);
            EXPECT_LE(std::abs((int)(ink.top + ink.bottom) - (int)size.bmHeight), 4) << utf8Of(word);
        }

        // Pressed: the same look a pixel right and down.
        POINT centre = {c.at.x + size.bmWidth / 2, c.at.y + size.bmHeight / 2};
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
        POINT pressedAt = {c.at.x + 1, c.at.y + 1};
        EXPECT_TRUE(waitUntil([&] { return differingFromPicture(window, shown, pressedAt) == 0; }))
            << utf8Of(word) << " pressed: " << differingFromPicture(window, shown, pressedAt) << " pixels differ";
        // Moved out while held, the press is cancelled: nothing fires.
        SendMessageA(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 1));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        EXPECT_TRUE(waitUntil([&] { return differingFromPicture(window, shown, c.at) == 0; })) << utf8Of(word);
        DeleteObject(shown);
        DeleteObject(worded);
        DeleteObject(wordless);
    }
    screenScriptFont = ScriptFont{};
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The panel's subtitle is in the language, where the kit's artwork had its
// English one; in English the 1x background's own, as it always was.
TEST(Language, SubtitleIsInIt)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    HMODULE image = LoadLibraryExA(installerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    InstallerDriver installer;
    ASSERT_TRUE(startIn(installer, installerPath(), expected()));
    HWND window = installer.window();
    RECT client;
    GetClientRect(window, &client);
    ASSERT_EQ(500, client.right) << "the test's prefix is at 96 DPI";
    TextShape plain(image, client.right, client.bottom), shown(image, client.right, client.bottom);
    ASSERT_TRUE(plain.loaded() && shown.loaded());
    screenScriptFont = screenFaceOf(image, w);
    drawSubtitleAsShown(shown.dc, image, 100, 100, w[textSubtitle]);
    screenScriptFont = ScriptFont{};
    RECT panel = {subtitlePanelX, subtitlePanelY - 2, subtitleRight, subtitlePanelY + subtitlePanelHeight + 2};
    PixelShape none;
    EXPECT_TRUE(shapeOnWindow(window, shown, panel, none).empty()) << utf8Of(w[textSubtitle]);
    PixelShape drawn = TextShape::changed(shown.dc, plain.dc, panel);
    if (wcscmp(w[textSubtitle], L"filter plug-in setup") == 0)
        EXPECT_TRUE(drawn.empty()) << "the English subtitle is the background's own";
    else
        EXPECT_GT(drawn.size(), 50u) << utf8Of(w[textSubtitle]) << " looks as the English";
    FreeLibrary(image);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The screen's texts have glyphs in the face the installer chooses for
// them (under Wine, with Debian's fonts).
TEST(Language, ChosenFaceHasEveryGlyph)
{
    ASSERT_TRUE(expectedTexts(expected()));
    const LanguageTexts &w = expected();
    const wchar_t *drawn[] = {w[textPrompt], w[textFinished1], w[textFinished2], w[textFinished3],
                              w[textLinkStatus], w[textInstallStatus]};
    ScriptFont font = chooseScriptFont(w.language, drawn, 6);
    const wchar_t *face = font.face[0] ? font.face : L"MS Sans Serif";
    EXPECT_TRUE(faceCovers(face, font.charset, drawn, 6)) << utf8Of(face);
}

} // namespace
