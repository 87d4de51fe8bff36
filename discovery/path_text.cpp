#include "path_text.h"
#include "base/text_field.h"
#include <windows.h>

// Longest text stripLeadingNonLetters works on: what is left after the
// first letter stays well inside a 400-byte field with a subfolder added.
static const size_t strippedLimit = 390;

static bool isLetter(char c)
{
    return c && IsCharAlphaA(c);
}

static char upperChar(char c)
{
    return (char)(BYTE)(ULONG_PTR)CharUpperA((LPSTR)(ULONG_PTR)(BYTE)c);
}

// A field without a NUL is ended inside it first, so every later step sees
// a proper text.
static size_t endedLength(char *text, size_t capacity)
{
    size_t length = textLength(text, capacity);
    if (length == capacity && capacity) {
        length = capacity - 1;
        text[length] = 0;
    }
    return length;
}

bool ensureTrailingBackslash(char *text, size_t capacity)
{
    size_t length = endedLength(text, capacity);
    if (length == 0 || text[length - 1] == '\\')
        return true;
    return textAppendChar(text, capacity, '\\');
}

char *stripLeadingNonLetters(char *text, size_t capacity)
{
    size_t length = endedLength(text, capacity);
    if (isLetter(text[0]))
        return text;
    if (length > strippedLimit)
        text[length = strippedLimit] = 0;
    size_t first = 0;
    while (first < length && !isLetter(text[first]))
        first++;
    // Moves the rest, NUL included, to the front: a text without a letter
    // moves just its NUL.
    for (size_t i = first; i <= length; i++)
        text[i - first] = text[i];
    return text;
}

char *cutAfterLastChar(char *text, size_t capacity, char c)
{
    size_t length = endedLength(text, capacity);
    for (size_t i = length >= 2 ? length - 2 : 0; i >= 1; i--) {
        if (text[i] == c) {
            text[i + 1] = 0;
            break;
        }
    }
    return text;
}

bool joinPath(char *text, size_t capacity, const char *tail, const char *base)
{
    if (base && !textCopy(text, capacity, base))
        return false;
    return ensureTrailingBackslash(text, capacity) && textAppend(text, capacity, tail);
}

char *capitalizeWords(char *text, size_t capacity)
{
    size_t length = endedLength(text, capacity);
    if (length == 0)
        return text;
    text[0] = upperChar(text[0]);
    for (size_t i = 0; i + 1 < length; i++)
        if (!isLetter(text[i]) && text[i + 1] >= 'A' && text[i + 1] <= 'z')
            text[i + 1] = upperChar(text[i + 1]);
    return text;
}

bool probeExistingFolder(char *text, size_t capacity)
{
    size_t i = endedLength(text, capacity);
    if (i && text[i - 1] == '\\')
        text[--i] = 0;
    // Texts of three characters or fewer (a drive root) are never tried, and
    // the search never climbs above the last component's parent.
    while (i-- > 3) {
        if (SetCurrentDirectoryA(text))
            return true;
        if (text[i] == '\\')
            return false;
        text[i] = 0;
    }
    return false;
}

bool isAbsoluteDrivePath(const char *text)
{
    char drive = (char)(text[0] | 0x20);
    return drive >= 'a' && drive <= 'z' && text[1] == ':' && text[2] == '\\';
}

static bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

bool resolvePathSegments(char *text, size_t capacity)
{
    size_t length = endedLength(text, capacity);
    if (length < 3)
        return false;
    // Segments are copied down behind `out`, which never passes `in`.
    size_t out = 3, in = 3;
    text[2] = '\\';
    while (in < length) {
        if (isSeparator(text[in])) {
            in++;
            continue;
        }
        size_t end = in;
        while (end < length && !isSeparator(text[end]))
            end++;
        size_t size = end - in;
        bool trailing = end < length;
        if (size == 1 && text[in] == '.') {
            // nothing to copy
        } else if (size == 2 && text[in] == '.' && text[in + 1] == '.') {
            if (out == 3)
                return false;
            // Back to just after the backslash before the last segment.
            out--;
            while (out > 3 && text[out - 1] != '\\')
                out--;
        } else {
            for (size_t i = 0; i < size; i++)
                text[out++] = text[in + i];
            if (trailing)
                text[out++] = '\\';
        }
        in = end;
    }
    // A path that ended in "." or ".." still names a folder: it keeps the
    // backslash before that segment.
    text[out] = 0;
    return true;
}
