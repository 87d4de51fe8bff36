// Checks a maker's build settings with the installer's own code, at
// configure time (built by cmake/maker_settings.cmake, run under Wine):
// the payload names through the very normalisation the installer applies,
// and the screen's room for component check boxes through its layout.
//
// usage: settings_check.exe NAME...   (payload resource names, stored case)
// Prints "components N", the most check boxes the smallest background holds,
// then "name NAME|FILE NAME" for every name, and one line per refused name:
//   bad NAME|FILE NAME|why
//   same NAME|LATER NAME|FILE NAME|LATER FILE NAME
// and exits 1 when it printed any.
//
// usage: settings_check.exe --measure WIDTH HEIGHT KIND|TEXT...
// Measures each text with GDI in the font the screen draws it in (KIND:
// caption, status, prompt, finished or link) and sets it against its room
// on a background of that size. Prints "measured N", then one line a text,
//   text KIND|PIXELS|ROOM|TEXT
// and exits 1 when any text is wider than its room.
#include "app/screen_layout.h"
#include "base/text_field.h"
#include "payload/exclusion_list.h"
#include "payload/preset_block.h"
#include "payload/resource_name.h"
#include <windows.h>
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

// The screen's fonts, as the skin makes them: 13 pixels high, underlined
// for the link, 16 for the finished lines.
HFONT screenFont(int height, BYTE underline)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfUnderline = underline;
    textCopy(font.lfFaceName, sizeof font.lfFaceName, "MS Sans Serif");
    return CreateFontIndirectA(&font);
}

int measureTexts(int width, int height, int count, char **items)
{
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
        const char *bar = strchr(items[i], '|');
        const Kind *kind = nullptr;
        for (const Kind &k : kinds)
            if (bar && strncmp(items[i], k.name, (size_t)(bar - items[i])) == 0 && !k.name[bar - items[i]])
                kind = &k;
        if (!kind) {
            printf("unknown %s\n", items[i]);
            tooWide++;
            continue;
        }
        SelectObject(dc, kind->font);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, bar + 1, lstrlenA(bar + 1), &extent);
        printf("text %s|%ld|%d|%s\n", kind->name, (long)extent.cx, kind->room, bar + 1);
        if (extent.cx > kind->room)
            tooWide++;
    }
    DeleteDC(dc);
    fflush(stdout);
    return tooWide ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && strcmp(argv[1], "--measure") == 0)
        return measureTexts(atoi(argv[2]), atoi(argv[3]), argc - 4, argv + 4);

    ScreenLayout smallest = computeScreenLayout(500, 292);
    int room = componentRowsAbovePrompt(smallest);
    if (room > ExclusionList::capacity)
        room = ExclusionList::capacity;
    printf("components %d\n", room);

    enum { nameCapacity = 400 };
    static char normalised[256][nameCapacity];
    static char folded[256][nameCapacity];
    int refused = 0;
    int count = argc - 1 < 256 ? argc - 1 : 256;
    for (int i = 0; i < count; i++) {
        const char *name = argv[i + 1];
        if (!textCopy(normalised[i], nameCapacity, name)) {
            printf("bad %s|%s|a name longer than the installer's 399 characters\n", name, "");
            refused++;
            continue;
        }
        normalizeResourceName(normalised[i]);
        printf("name %s|%s\n", name, normalised[i]);
        // A preset block goes to the registry: its name is no file's.
        const char *problem = findPresetKind(normalised[i]) ? nullptr : fileNameProblem(normalised[i]);
        if (problem) {
            printf("bad %s|%s|%s\n", name, normalised[i], problem);
            refused++;
        }
        // Windows compares file names without regard to case.
        textCopy(folded[i], nameCapacity, normalised[i]);
        CharUpperA(folded[i]);
        for (int j = 0; j < i; j++)
            if (strcmp(folded[i], folded[j]) == 0) {
                printf("same %s|%s|%s|%s\n", argv[j + 1], name, normalised[j], normalised[i]);
                refused++;
                break;
            }
    }
    fflush(stdout);
    return refused ? 1 : 0;
}
