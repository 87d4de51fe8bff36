#include "painter_settings.h"
#include "candidate_list.h"
#include "path_text.h"
#include "settings_list.h"
#include <windows.h>

static const int recordMarker = 0x80;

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

bool painterRecordIn(const char *bytes, size_t length, char *path)
{
    ByteWindow window;
    size_t at = 0;
    while (at < length) {
        window.shiftIn((unsigned char)bytes[at++]);
        if (!window.holdsRecordStart())
            continue;
        path[0] = (char)window.bytes[2];
        path[1] = ':';
        path[2] = '\\';
        // The text up to its NUL; a longer one than a record holds is none.
        int stored = 3;
        do {
            if (at == length)
                return false;
            path[stored++] = bytes[at++];
        } while (path[stored - 1] != 0 && stored < painterPathRoom);
        if (path[stored - 1] == 0 && stored - 1 == window.bytes[1])
            return true;
        // A rejected record: the search goes on from the bytes after it,
        // with the last byte collected where the backslash stood.
        window.bytes[4] = (unsigned char)path[stored - 1];
    }
    return false;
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
    size_t length = 0;
    char *bytes = loadBoundedFile(filePath, painterSettingsLimit, length);
    if (!bytes)
        return;
    // Room for the text once in UTF-8, as the admission takes it.
    char path[painterPathUtf8Room];
    if (painterRecordIn(bytes, length, path) && textFromCodePage(path, sizeof path, systemCodePage()))
        target.add(path);
    delete[] bytes;
}
