#include "stored_spelling.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include <windows.h>
#include <string.h>

// "C:\\": a drive letter has no stored case.
static const size_t driveRootLength = 3;

bool storedNameFits(const char *proposed, size_t length, const char *stored)
{
    return strlen(stored) == length && sameNameIgnoringCase(proposed, length, stored, length);
}

// One component's stored name, looked up by the path up to its end. A
// wildcard would let the lookup answer with another name.
static bool storedName(const char *text, size_t end, size_t start, char *name, size_t nameCapacity)
{
    for (size_t i = start; i < end; i++)
        if (text[i] == '*' || text[i] == '?')
            return false;
    char prefix[pathFieldSize];
    wchar_t wide[MAX_PATH];
    if (end >= sizeof prefix || !textCopyPart(prefix, sizeof prefix, text, end) ||
        !wideFromCodePage(CP_ACP, wide, MAX_PATH, prefix))
        return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    FindClose(search);
    // Only a name the code page carries exactly is written back.
    int bytes = WideCharToMultiByte(CP_ACP, 0, found.cFileName, -1, name, (int)nameCapacity, nullptr, nullptr);
    wchar_t back[MAX_PATH];
    return bytes > 0 && MultiByteToWideChar(CP_ACP, 0, name, -1, back, MAX_PATH) > 0 &&
           wcscmp(back, found.cFileName) == 0;
}

size_t spellAsStored(char *text, size_t capacity)
{
    size_t length = textLength(text, capacity);
    if (length == capacity || length < 4 || text[1] != ':' || text[2] != '\\')
        return 0;
    size_t existing = 0;
    // One lookup a component: at most one for each byte of the field.
    for (size_t start = driveRootLength; start < length;) {
        size_t end = start;
        while (end < length && text[end] != '\\')
            end++;
        char name[pathFieldSize];
        if (end == start || !storedName(text, end, start, name, sizeof name))
            break;
        if (storedNameFits(text + start, end - start, name))
            memcpy(text + start, name, end - start);
        existing = end < length ? end + 1 : end;
        start = end + 1;
    }
    return existing;
}

bool spelledFolderText(char *field, size_t capacity, const char *canonical, const char *spelled, size_t existing)
{
    if (!textCopy(field, capacity, canonical))
        return false;
    size_t length = strlen(field);
    if (existing > length)
        existing = length;
    if (existing > strlen(spelled) || !sameNameIgnoringCase(canonical, existing, spelled, existing))
        return false;
    // The drive letter is the canonical text's capital, as Explorer shows it.
    if (existing > driveRootLength)
        memcpy(field + driveRootLength, spelled + driveRootLength, existing - driveRootLength);
    return true;
}
