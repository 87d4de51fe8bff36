// Checks a maker's build settings with the installer's own code, at
// configure time (built by cmake/maker_settings.cmake, run under Wine):
// the payload names through the very normalisation the installer applies,
// and the screen's room for component check boxes through its layout.
//
// usage: settings_check.exe NAME[=SIZE]...   (payload resource names, stored
// case, each with its file's size in bytes where known)
// Prints "components N", the most check boxes the smallest background holds,
// then "name NAME|FILE NAME" for every name, and one line per refused name:
//   bad NAME|FILE NAME|why
//   same NAME|LATER NAME|FILE NAME|LATER FILE NAME
//   short NAME|why           (a preset block the installer would not write)
//   refuse NAME|why          (one it would install, but not as meant: a
//                            block of another kind's size, a name meant
//                            as a block that holds no marker)
// and exits 1 when it printed any; and one line per name that installs,
// but not quite as its maker likely meant:
//   warn NAME|why
// Before the names, one line per host of the host table the installer
// carries, by the width of the plug-ins it loads (0: either):
//   host WIDTH|HOST
//
// usage: settings_check.exe --measure WIDTH HEIGHT KIND|TEXT...
// Measures each text (any script: taken wide from the command line, as the
// screen draws it wide) with GDI in the font the screen draws it in (KIND:
// caption, status, prompt, finished or link) and sets it against its room
// on a background of that size. Prints "measured N", then one line a text,
//   text KIND|PIXELS|ROOM|TEXT
// TEXT in UTF-8, and exits 1 when any text is wider than its room.
//
// usage: settings_check.exe --measure-at PERCENT WIDTH HEIGHT KIND|TEXT...
// The same at one of the scales the installer carries: the fonts and the
// layout at PERCENT, on that scale's background of WIDTH x HEIGHT.
// usage: settings_check.exe --measure-languages PERCENT WIDTH HEIGHT FILE
// The same for the languages' texts at a carried scale, each in the face the
// installer chooses for its language (LANGID, hex) and all that language's
// texts (skin/script_font.h). FILE holds a line a text, UTF-8,
// "LANGID<tab>KIND<tab>TEXT", more tab-separated fields ignored (written
// by tools/make_languages.py). Prints "measured N", then one line a text,
//   text LANGID|KIND|PIXELS|ROOM
// in the order given.
#include "app/screen_layout.h"
#include "discovery/host_footprint.h"
#include "skin/script_font.h"
#include "skin/skin_scale.h"
#include "base/text_field.h"
#include "payload/exclusion_list.h"
#include "payload/preset_block.h"
#include "payload/resource_name.h"
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

bool isReservedDeviceName(const char *fileName)
{
    // The part before the first dot counts, whatever the extension.
    char stem[8];
    size_t length = strcspn(fileName, ".");
    if (length >= sizeof stem)
        return false;
    textCopyPart(stem, sizeof stem, fileName, length);
    CharUpperA(stem);
    static const char *const names[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char *name : names)
        if (strcmp(stem, name) == 0)
            return true;
    return length == 4 && (strncmp(stem, "COM", 3) == 0 || strncmp(stem, "LPT", 3) == 0) && stem[3] >= '1' &&
           stem[3] <= '9';
}

// Why Windows would not create a file of this name; null when it would.
const char *fileNameProblem(const char *fileName)
{
    size_t length = strlen(fileName);
    if (length == 0)
        return "an empty file name";
    if (length > 255)
        return "a file name longer than 255 characters";
    for (const char *c = fileName; *c; c++)
        if ((unsigned char)*c < 32 || strchr("<>:\"/\\|?*", *c))
            return "a character that file names cannot hold";
    if (fileName[length - 1] == '.' || fileName[length - 1] == ' ')
        return "a file name ending in a dot or space";
    if (isReservedDeviceName(fileName))
        return "a reserved device name";
    return nullptr;
}

// Why no image editor would load a file of this name; null when one could.
const char *extensionProblem(const char *fileName)
{
    const char *dot = strrchr(fileName, '.');
    if (!dot || !dot[1])
        return "a file name without an extension, which no image editor loads";
    return nullptr;
}

// "a Sketches preset block holds 12 records of 64 bytes, 768 in all, but the
// file has 240": the start of every line about a block's size. No
// semicolon: CMake would take the line for two.
void describeBlockSize(char *field, size_t capacity, const PresetKind &kind, unsigned size)
{
    textCopy(field, capacity, "a ");
    textAppend(field, capacity, kind.word);
    textAppend(field, capacity, " preset block holds ");
    textAppendNumber(field, capacity, (unsigned)kind.records, 1);
    textAppend(field, capacity, " records of ");
    textAppendNumber(field, capacity, kind.recordSize, 1);
    textAppend(field, capacity, " bytes, ");
    textAppendNumber(field, capacity, kind.recordSize * (unsigned)kind.records, 1);
    textAppend(field, capacity, size < kind.recordSize * (unsigned)kind.records ? " in all, but the file has "
                                                                                : " in all, and the file has ");
    textAppendNumber(field, capacity, size, 1);
}

// What the installer would make of a block of this size: false with why in
// `field` when it would write none of it (installPresetBlock refuses a
// block shorter than its records), true with `field` empty when it writes
// the block as it is, or naming the bytes it would pass over after the last
// record.
bool checkBlockSize(char *field, size_t capacity, const PresetKind &kind, unsigned size)
{
    unsigned needed = kind.recordSize * (unsigned)kind.records;
    field[0] = 0;
    if (size == needed)
        return true;
    describeBlockSize(field, capacity, kind, size);
    char value[20];
    if (size > needed) {
        presetValueName(value, sizeof value, kind, kind.records);
        textAppend(field, capacity, ": the installer writes records 1 to ");
        textAppendNumber(field, capacity, (unsigned)kind.records, 1);
        textAppend(field, capacity, " and ignores the ");
        textAppendNumber(field, capacity, size - needed, 1);
        textAppend(field, capacity, size - needed == 1 ? " byte after " : " bytes after ");
        textAppend(field, capacity, value);
        return true;
    }
    int cut = (int)(size / kind.recordSize) + 1;
    unsigned part = size % kind.recordSize;
    presetValueName(value, sizeof value, kind, cut);
    textAppend(field, capacity, ": ");
    if (part) {
        textAppend(field, capacity, "record ");
        textAppendNumber(field, capacity, (unsigned)cut, 1);
        textAppend(field, capacity, " (");
        textAppend(field, capacity, value);
        textAppend(field, capacity, ") would be cut short at ");
        textAppendNumber(field, capacity, part, 1);
        textAppend(field, capacity, " of its ");
        textAppendNumber(field, capacity, kind.recordSize, 1);
        textAppend(field, capacity, " bytes");
    } else {
        textAppend(field, capacity, "it ends before record ");
        textAppendNumber(field, capacity, (unsigned)cut, 1);
        textAppend(field, capacity, " (");
        textAppend(field, capacity, value);
        textAppend(field, capacity, ")");
    }
    textAppend(field, capacity, ", and the installer would write none of them");
    return false;
}

// The kind's resource name as a maker gives it: PRESETS__SKETCHES:BIN.
void presetResourceName(char *field, size_t capacity, const PresetKind &kind)
{
    textCopy(field, capacity, "PRESETS__");
    textAppend(field, capacity, kind.word);
    textAppend(field, capacity, ":BIN");
    CharUpperA(field);
}

// A name meant as a preset block that holds no marker installs as a file.
// Meant so: its installed name holds "Presets" and a kind's word as the
// normalisation writes them. `field` gets the name to use instead.
const PresetKind *meantPresetKind(char *field, size_t capacity, const char *fileName)
{
    if (findPresetKind(fileName) || !strstr(fileName, "Presets"))
        return nullptr;
    for (const PresetKind &kind : presetKinds)
        if (strstr(fileName, kind.word)) {
            presetResourceName(field, capacity, kind);
            return &kind;
        }
    return nullptr;
}

unsigned blockSize(const PresetKind &kind)
{
    return kind.recordSize * (unsigned)kind.records;
}

// The kind whose whole block the size is, when it is not the named kind's.
const PresetKind *kindOfSize(const PresetKind &named, unsigned size)
{
    if (size == blockSize(named))
        return nullptr;
    for (const PresetKind &kind : presetKinds)
        if (&kind != &named && size == blockSize(kind))
            return &kind;
    return nullptr;
}

// Whether the installer would write a file of this installed name, and the
// build take it as one.
bool installsAsFile(const char *fileName)
{
    char meant[64];
    return !findPresetKind(fileName) && !meantPresetKind(meant, sizeof meant, fileName) &&
           !fileNameProblem(fileName) && !extensionProblem(fileName);
}

// Joins each `word` in `text` but at its start, in lower case, to what goes
// before it, leaving out the characters between that are no letters: the
// normalisation then writes it so ("Presets Sketches" becomes
// "Presetssketches").
void joinWord(char *text, const char *word)
{
    for (char *at = strstr(text + 1, word); at; at = strstr(at + 1, word)) {
        char *start = at;
        while (start > text && !IsCharAlphaA(start[-1]))
            start--;
        if (start == text)
            continue;
        memmove(start, at, strlen(at) + 1);
        at = start;
        *at = (char)(*at - 'A' + 'a');
    }
}

// A resource name that ships what `fileName` (an installed name taken for a
// preset block) names as a file, and the file name it gives: a marker's
// "bin" becomes the extension, and every kind's word (or, where one begins
// the name, "Presets") is joined in lower case to what goes before it, so
// that the name no longer looks like a block's. PRESETS__SKETCHES:BIN and
// PRESETS__SKETCHES.BIN give PRESETSSKETCHES.BIN, "Presetssketches.bin".
// False when no such name comes of it.
bool fileRename(char *stored, size_t storedCapacity, char *installed, size_t installedCapacity,
                const char *fileName)
{
    char text[400];
    if (!textCopy(text, fileName))
        return false;
    for (const PresetKind &kind : presetKinds)
        if (char *marker = strstr(text, kind.marker)) {
            size_t dot = (size_t)(marker - text) + strlen(kind.marker) - 3;
            size_t length = strlen(text);
            if (length + 1 >= sizeof text)
                return false;
            memmove(text + dot + 1, text + dot, length - dot + 1);
            text[dot] = '.';
            break;
        }
    for (const PresetKind &kind : presetKinds)
        joinWord(text, kind.word);
    // A kind's word that begins the name stays: then "Presets" is joined.
    char meant[64];
    if (meantPresetKind(meant, sizeof meant, text))
        joinWord(text, "Presets");
    // Upper case and single underscores for spaces, as names are stored.
    if (!textCopy(stored, storedCapacity, text))
        return false;
    for (char *c = stored; *c; c++)
        if (*c == ' ')
            *c = '_';
        else if (*c >= 'a' && *c <= 'z')
            *c = (char)(*c - 'a' + 'A');
    if (!textCopy(installed, installedCapacity, stored))
        return false;
    normalizeResourceName(installed);
    return strcmp(installed, text) == 0 && installsAsFile(installed);
}

// "name it PRESETSSKETCHES.BIN to install it as the file
// 'Presetssketches.bin'": how to ship it as a file.
void describeFileRename(char *field, size_t capacity, const char *fileName)
{
    char stored[400], installed[400];
    if (fileRename(stored, sizeof stored, installed, sizeof installed, fileName)) {
        textAppend(field, capacity, "name it ");
        textAppend(field, capacity, stored);
        textAppend(field, capacity, " to install it as the file '");
        textAppend(field, capacity, installed);
        textAppend(field, capacity, "'");
    } else {
        textAppend(field, capacity, "give it a name whose installed name does not hold 'Presets' beside a "
                                    "kind's word to install it as a file");
    }
}

// The hosts of the table the installer carries, each once a width, by its
// name before any comma ("Photoshop, all versions" is Photoshop's).
void printHosts()
{
    for (size_t i = 0; i < hostFootprintCount; i++) {
        const HostFootprint &row = hostFootprints[i];
        size_t length = strcspn(row.host, ",");
        bool seen = false;
        for (size_t j = 0; j < i && !seen; j++)
            seen = hostFootprints[j].width == row.width && strncmp(hostFootprints[j].host, row.host, length) == 0 &&
                   strcspn(hostFootprints[j].host, ",") == length;
        if (!seen)
            printf("host %d|%.*s\n", row.width, (int)length, row.host);
    }
}

// The screen's fonts, as the skin makes them: 13 pixels high, underlined
// for the link, 16 for the finished lines.
HFONT screenFont(int height, BYTE underline)
{
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfUnderline = underline;
    lstrcpynW(font.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// The arguments from `first` on, wide: main's are in the ANSI code page,
// which holds few scripts.
int measureTexts(int width, int height, int first)
{
    int argumentCount = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
    int count = arguments && argumentCount > first ? argumentCount - first : 0;
    wchar_t **items = arguments + first;
    TextRooms rooms = computeTextRooms(computeScreenLayout(width, height), width);
    HFONT normal = screenFont(13, 0), underlined = screenFont(13, 1), large = screenFont(16, 0);
    struct Kind {
        const char *name;
        HFONT font;
        int room;
    } kinds[] = {
        {"caption", normal, rooms.caption}, {"status", normal, rooms.status}, {"prompt", normal, rooms.prompt},
        {"finished", large, rooms.finished}, {"link", underlined, rooms.link},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    printf("measured %d\n", count);
    int tooWide = 0;
    for (int i = 0; i < count; i++) {
        const wchar_t *bar = wcschr(items[i], L'|');
        char kindName[16] = "", text[1200] = "";
        WideCharToMultiByte(CP_UTF8, 0, items[i], bar ? (int)(bar - items[i]) : -1, kindName, sizeof kindName - 1,
                            nullptr, nullptr);
        if (bar)
            WideCharToMultiByte(CP_UTF8, 0, bar + 1, -1, text, sizeof text, nullptr, nullptr);
        const Kind *kind = nullptr;
        for (const Kind &k : kinds)
            if (bar && strcmp(kindName, k.name) == 0)
                kind = &k;
        if (!kind) {
            printf("unknown %s\n", kindName);
            tooWide++;
            continue;
        }
        SelectObject(dc, kind->font);
        SIZE extent = {};
        GetTextExtentPoint32W(dc, bar + 1, lstrlenW(bar + 1), &extent);
        printf("text %s|%ld|%d|%s\n", kind->name, (long)extent.cx, kind->room, text);
        if (extent.cx > kind->room)
            tooWide++;
    }
    DeleteDC(dc);
    fflush(stdout);
    return tooWide ? 1 : 0;
}

// The texts at a scale the installer carries: each in the screen's font at
// that scale, in the room the layout at that scale leaves.
int measureScaledTexts(int percent, int width, int height, int first)
{
    int argumentCount = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
    int count = arguments && argumentCount > first ? argumentCount - first : 0;
    wchar_t **items = arguments + first;
    TextRooms rooms = computeTextRooms(computeScreenLayout(width, height, percent), width);
    int normalHeight = scaleLength(13, percent), largeHeight = scaleLength(16, percent);
    HFONT normal = screenFont(normalHeight, 0), underlined = screenFont(normalHeight, 1);
    HFONT large = screenFont(largeHeight, 0);
    const struct {
        const wchar_t *name;
        HFONT font;
        int room;
    } kinds[] = {
        {L"caption", normal, rooms.caption}, {L"status", normal, rooms.status}, {L"prompt", normal, rooms.prompt},
        {L"finished", large, rooms.finished}, {L"link", underlined, rooms.link},
    };
    HDC dc = CreateCompatibleDC(nullptr);
    printf("measured %d\n", count);
    int tooWide = 0;
    for (int i = 0; i < count; i++) {
        const wchar_t *bar = wcschr(items[i], L'|');
        int found = -1;
        size_t nameLength = bar ? (size_t)(bar - items[i]) : 0;
        for (int k = 0; bar && k < (int)(sizeof kinds / sizeof kinds[0]); k++)
            if (nameLength == wcslen(kinds[k].name) && wcsncmp(items[i], kinds[k].name, nameLength) == 0)
                found = k;
        if (found < 0) {
            printf("unknown %d\n", i);
            tooWide++;
            continue;
        }
        char text[1200] = "", kindName[16] = "";
        WideCharToMultiByte(CP_UTF8, 0, bar + 1, -1, text, sizeof text, nullptr, nullptr);
        WideCharToMultiByte(CP_UTF8, 0, kinds[found].name, -1, kindName, sizeof kindName, nullptr, nullptr);
        SelectObject(dc, kinds[found].font);
        SIZE extent = {};
        GetTextExtentPoint32W(dc, bar + 1, lstrlenW(bar + 1), &extent);
        printf("text %s|%ld|%d|%s\n", kindName, (long)extent.cx, kinds[found].room, text);
        if (extent.cx > kinds[found].room)
            tooWide++;
    }
    DeleteDC(dc);
    fflush(stdout);
    return tooWide ? 1 : 0;
}

// The languages' texts, from the file tools/make_languages.py writes: a
// line each, "LANGID<tab>KIND<tab>TEXT<tab>..." in UTF-8. From a file, not
// the command line: a text may hold any character, and many languages'
// texts would outgrow a command line.
struct LanguageText {
    unsigned short language;
    const wchar_t *kind;
    const wchar_t *text;
};

enum { mostLanguageTexts = 4000 };

// The file's lines, split in place in `wide` (made here, the caller's to
// free). -1 when the file cannot be read or is no UTF-8.
int readLanguageTexts(const wchar_t *path, wchar_t *&wide, LanguageText *texts)
{
    wide = nullptr;
    FILE *file = _wfopen(path, L"rb");
    if (!file)
        return -1;
    fseek(file, 0, SEEK_END);
    long size = ftell(file);
    fseek(file, 0, SEEK_SET);
    char *bytes = size >= 0 ? (char *)malloc((size_t)size + 1) : nullptr;
    bool read = bytes && fread(bytes, 1, (size_t)size, file) == (size_t)size;
    fclose(file);
    int units = read && size > 0 ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, (int)size, nullptr, 0)
                                 : 0;
    if (units > 0) {
        wide = (wchar_t *)malloc(((size_t)units + 1) * sizeof(wchar_t));
        MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, wide, units);
        wide[units] = 0;
    }
    free(bytes);
    if (!read || (size > 0 && !wide))
        return -1;
    int count = 0;
    for (wchar_t *line = wide; line && *line && count < mostLanguageTexts;) {
        wchar_t *next = wcschr(line, L'\n');
        if (next)
            *next++ = 0;
        wchar_t *kind = wcschr(line, L'\t');
        wchar_t *text = kind ? wcschr(kind + 1, L'\t') : nullptr;
        if (text) {
            *kind++ = 0;
            *text++ = 0;
            if (wchar_t *rest = wcschr(text, L'\t'))
                *rest = 0;
            texts[count++] = {(unsigned short)wcstoul(line, nullptr, 16), kind, text};
        }
        line = next;
    }
    return count;
}

// Each language's texts in the face the installer would choose for them.
int measureLanguageTexts(int percent, int width, int height, int first)
{
    int argumentCount = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &argumentCount);
    if (!arguments || argumentCount <= first) {
        printf("no file of texts to measure\n");
        return 1;
    }
    static LanguageText texts[mostLanguageTexts];
    wchar_t *wide = nullptr;
    int count = readLanguageTexts(arguments[first], wide, texts);
    if (count < 0) {
        printf("cannot read %ls as UTF-8 text\n", arguments[first]);
        return 1;
    }
    TextRooms rooms = computeTextRooms(computeScreenLayout(width, height, percent), width);
    HDC dc = CreateCompatibleDC(nullptr);
    printf("measured %d\n", count);
    int tooWide = 0;
    for (int i = 0; i < count; i++) {
        // The face for all of this language's texts, as the installer chooses it.
        static const wchar_t *same[mostLanguageTexts];
        int sameCount = 0;
        for (int j = 0; j < count; j++)
            if (texts[j].language == texts[i].language)
                same[sameCount++] = texts[j].text;
        screenScriptFont = chooseScriptFont(texts[i].language, same, sameCount);
        bool finished = wcscmp(texts[i].kind, L"finished") == 0;
        bool link = wcscmp(texts[i].kind, L"link") == 0;
        // A button's word, and the panel's subtitle, in the buttons' own height.
        const struct {
            const wchar_t *kind;
            int room;
        } words[] = {{L"exit", rooms.exitWord}, {L"install", rooms.installWord}, {L"finish", rooms.finishWord},
                     {L"subtitle", rooms.subtitle}};
        int word = -1;
        for (int w = 0; w < 4; w++)
            if (wcscmp(texts[i].kind, words[w].kind) == 0)
                word = w;
        int room = word >= 0 ? words[word].room
                   : finished ? rooms.finished
                   : link   ? rooms.link
                   : wcscmp(texts[i].kind, L"prompt") == 0 ? rooms.prompt
                   : wcscmp(texts[i].kind, L"caption") == 0 ? rooms.caption
                                                           : rooms.status;
        LOGFONTW description = {};
        description.lfHeight = scaleLength(word >= 0 ? buttonWordHeight : finished ? 16 : 13, percent);
        description.lfUnderline = link ? 1 : 0;
        lstrcpynW(description.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
        applyScriptFont(description);
        HFONT font = CreateFontIndirectW(&description);
        HGDIOBJ kept = SelectObject(dc, font);
        SIZE extent = {};
        GetTextExtentPoint32W(dc, texts[i].text, lstrlenW(texts[i].text), &extent);
        SelectObject(dc, kept);
        DeleteObject(font);
        printf("text %04X|%ls|%ld|%d\n", texts[i].language, texts[i].kind, (long)extent.cx, room);
        if (extent.cx > room)
            tooWide++;
    }
    DeleteDC(dc);
    free(wide);
    fflush(stdout);
    return tooWide ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && strcmp(argv[1], "--measure-at") == 0)
        return measureScaledTexts(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), 5);
    if (argc >= 4 && strcmp(argv[1], "--measure") == 0)
        return measureTexts(atoi(argv[2]), atoi(argv[3]), 4);
    if (argc >= 5 && strcmp(argv[1], "--measure-languages") == 0)
        return measureLanguageTexts(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), 5);

    ScreenLayout smallest = computeScreenLayout(500, 292);
    int room = componentRowsAbovePrompt(smallest);
    if (room > ExclusionList::capacity)
        room = ExclusionList::capacity;
    printf("components %d\n", room);
    printHosts();

    enum { nameCapacity = 400 };
    static char names[256][nameCapacity];
    static char normalised[256][nameCapacity];
    static char folded[256][nameCapacity];
    int refused = 0;
    int count = argc - 1 < 256 ? argc - 1 : 256;
    for (int i = 0; i < count; i++) {
        // NAME or NAME=SIZE: a resource name holds no '='. A resource's
        // size is a DWORD: a larger file counts as the largest.
        const char *equals = strchr(argv[i + 1], '=');
        unsigned long long given = equals ? strtoull(equals + 1, nullptr, 10) : 0;
        unsigned size = given > 0xFFFFFFFFull ? 0xFFFFFFFFu : (unsigned)given;
        size_t length = equals ? (size_t)(equals - argv[i + 1]) : strlen(argv[i + 1]);
        const char *name = names[i];
        if (!textCopyPart(names[i], nameCapacity, argv[i + 1], length) ||
            !textCopy(normalised[i], nameCapacity, name)) {
            printf("bad %.*s||a name longer than the installer's 399 characters\n", (int)length, argv[i + 1]);
            refused++;
            continue;
        }
        normalizeResourceName(normalised[i]);
        printf("name %s|%s\n", name, normalised[i]);
        // A preset block goes to the registry: its name is no file's.
        const PresetKind *kind = findPresetKind(normalised[i]);
        char why[1200];
        // A block of another kind's size was most likely named for the
        // wrong kind: its values would land under the wrong names.
        const PresetKind *sized = kind && equals ? kindOfSize(*kind, size) : nullptr;
        if (sized) {
            char other[64];
            presetResourceName(other, sizeof other, *sized);
            describeBlockSize(why, sizeof why, *kind, size);
            textAppend(why, ", the size of a ");
            textAppend(why, sized->word);
            textAppend(why, " block (");
            textAppendNumber(why, sizeof why, (unsigned)sized->records, 1);
            textAppend(why, " records of ");
            textAppendNumber(why, sizeof why, sized->recordSize, 1);
            textAppend(why, " bytes): name it ");
            textAppend(why, other);
            textAppend(why, " if it is a ");
            textAppend(why, sized->word);
            textAppend(why, " block, ");
            describeFileRename(why, sizeof why, normalised[i]);
            textAppend(why, ", or give this name a ");
            textAppend(why, kind->word);
            textAppend(why, " block's file");
            printf("refuse %s|%s\n", name, why);
            refused++;
        } else if (kind && equals) {
            bool written = checkBlockSize(why, sizeof why, *kind, size);
            if (why[0])
                printf("%s %s|%s\n", written ? "warn" : "short", name, why);
            refused += written ? 0 : 1;
        }
        if (!kind) {
            char meant[64];
            if (const PresetKind *meantKind = meantPresetKind(meant, sizeof meant, normalised[i])) {
                char gives[64];
                textCopy(gives, meant);
                normalizeResourceName(gives);
                why[0] = 0;
                describeFileRename(why, sizeof why, normalised[i]);
                printf("refuse %s|its name gives '%s', which holds no preset block's marker, so the installer "
                       "would write it as a file: name it %s (which gives '%s') to write a %s preset block into "
                       "the registry, or %s\n",
                       name, normalised[i], meant, gives, meantKind->word, why);
                refused++;
            }
        }
        const char *problem = kind ? nullptr : fileNameProblem(normalised[i]);
        if (!kind && !problem)
            problem = extensionProblem(normalised[i]);
        if (problem) {
            printf("bad %s|%s|%s\n", name, normalised[i], problem);
            refused++;
        }
        // Windows compares file names without regard to case.
        textCopy(folded[i], nameCapacity, normalised[i]);
        CharUpperA(folded[i]);
        for (int j = 0; j < i; j++)
            if (strcmp(folded[i], folded[j]) == 0) {
                printf("same %s|%s|%s|%s\n", names[j], name, normalised[j], normalised[i]);
                refused++;
                break;
            }
    }
    fflush(stdout);
    return refused ? 1 : 0;
}
