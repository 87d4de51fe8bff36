#include "painter_settings.h"
#include "candidate_list.h"
#include "path_text.h"
#include <windows.h>
#include <stdio.h>

static const int recordMarker = 0x80;
// The path text and its NUL; a longer text is no record.
static const int pathBytesLimit = 250;

// The last five bytes read, oldest first.
struct ByteWindow {
    unsigned char bytes[5] = {0, 0, 0, 0, 0};

    void shiftIn(unsigned char b)
    {
        for (int i = 0; i < 4; i++)
            bytes[i] = bytes[i + 1];
        bytes[4] = b;
    }
    bool holdsRecordStart() const
    {
        return bytes[0] == recordMarker && IsCharAlphaA((CHAR)bytes[2]) && bytes[3] == ':' && bytes[4] == '\\';
    }
};

// Collects the path text after a recognised start into `path` (which holds
// the drive, ':' and '\' already). Returns the bytes stored, or -1 at the
// end of the file.
static int collectPath(FILE *file, char *path)
{
    int stored = 3;
    do {
        int c = getc(file);
        if (c == EOF)
            return -1;
        path[stored++] = (char)c;
        if (c == 0)
            return stored;
    } while (stored < pathBytesLimit);
    return stored;
}

// The code page Painter writes its settings in: the system's, which is not
// this program's when the manifest's UTF-8 code page is honoured.
static unsigned systemCodePage()
{
    DWORD codePage = 0;
    if (!GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER, (LPSTR)&codePage,
                        sizeof codePage))
        codePage = CP_ACP;
    return codePage;
}

void readPainterSettings(const char *filePath, CandidateList &target)
{
    FILE *file = fopen(filePath, "rb");
    if (!file)
        return;
    ByteWindow window;
    char path[400];
    int c;
    while ((c = getc(file)) != EOF) {
        window.shiftIn((unsigned char)c);
        if (!window.holdsRecordStart())
            continue;
        path[0] = (char)window.bytes[2];
        path[1] = ':';
        path[2] = '\\';
        int stored = collectPath(file, path);
        if (stored < 0)
            break;
        bool ended = path[stored - 1] == 0;
        if (ended && stored - 1 == window.bytes[1]) {
            if (textFromCodePage(path, sizeof path, systemCodePage()))
                target.add(path);
            break;
        }
        // A rejected record: the search goes on from the bytes after it,
        // with the last byte collected where the backslash stood.
        window.bytes[4] = (unsigned char)path[stored - 1];
    }
    fclose(file);
}
