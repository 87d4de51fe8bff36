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
#include "app/screen_layout.h"
#include "base/text_field.h"
#include "payload/exclusion_list.h"
#include "payload/preset_block.h"
#include "payload/resource_name.h"
#include <windows.h>
#include <stdio.h>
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

} // namespace

int main(int argc, char **argv)
{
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
