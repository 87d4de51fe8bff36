#include "path_text.h"
#include "base/text_field.h"
#include <windows.h>
#include <wchar.h>

// Longest text stripLeadingNonLetters works on: what is left after the
// first letter stays well inside a 400-byte field with a subfolder added.
static const size_t strippedLimit = 390;

bool isLetterAt(const char *text, TextCoding coding)
{
    if (!text[0])
        return false;
    if (coding != TextCoding::utf8)
        return IsCharAlphaA(text[0]);
    WCHAR wide[2];
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)characterSize(text, coding), wide, 2);
    return units == 1 && IsCharAlphaW(wide[0]);
}

// A combining mark (the accent of a decomposed "é") belongs to the letter
// before it, and so to its word.
static bool isCombiningMarkAt(const char *text, TextCoding coding)
{
    if (!text[0])
        return false;
    WCHAR wide[2];
    int units = coding == TextCoding::utf8
                    ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)characterSize(text, coding), wide, 2)
                    : MultiByteToWideChar(CP_ACP, 0, text, 1, wide, 2);
    WORD type = 0;
    return units == 1 && GetStringTypeW(CT_CTYPE3, wide, 1, &type) && (type & C3_NONSPACING);
}

static char upperChar(char c)
{
    return (char)(BYTE)(ULONG_PTR)CharUpperA((LPSTR)(ULONG_PTR)(BYTE)c);
}

// The first character in capitals. Under UTF-8 a character whose capital
// would take another number of bytes keeps its case: the text stays in its
// field.
static void upperFirstCharacter(char *text, TextCoding coding)
{
    size_t size = characterSize(text, coding);
    if (size == 1) {
        text[0] = upperChar(text[0]);
        return;
    }
    WCHAR wide[2];
    int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)size, wide, 2);
    if (units != 1)
        return;
    CharUpperBuffW(wide, 1);
    char upper[4];
    if (WideCharToMultiByte(CP_UTF8, 0, wide, 1, upper, sizeof upper, nullptr, nullptr) == (int)size)
        for (size_t i = 0; i < size; i++)
            text[i] = upper[i];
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

char *stripLeadingNonLetters(char *text, size_t capacity, TextCoding coding)
{
    size_t length = endedLength(text, capacity);
    if (isLetterAt(text, coding))
        return text;
    if (length > strippedLimit)
        text[length = characterStart(text, strippedLimit, coding)] = 0;
    size_t first = 0;
    while (first < length && !isLetterAt(text + first, coding))
        first += characterSize(text + first, coding);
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

char *capitalizeWords(char *text, size_t capacity, TextCoding coding)
{
    size_t length = endedLength(text, capacity);
    if (length == 0)
        return text;
    upperFirstCharacter(text, coding);
    for (size_t i = 0, next; (next = i + characterSize(text + i, coding)) < length; i = next)
        if (!isLetterAt(text + i, coding) && !isCombiningMarkAt(text + i, coding) && text[next] >= 'A' &&
            text[next] <= 'z')
            text[next] = upperChar(text[next]);
    return text;
}

bool lostInConversion(const char *text, size_t capacity, TextCoding coding)
{
    for (size_t i = 0; i < capacity && text[i]; i++) {
        if (text[i] == '?')
            return true;
        // U+FFFD is EF BF BD in UTF-8; each byte is looked at only when the
        // one before it matched, so no byte after the NUL is read.
        const unsigned char *at = (const unsigned char *)text + i;
        if (coding == TextCoding::utf8 && at[0] == 0xEF && capacity - i >= 3 && at[1] == 0xBF && at[2] == 0xBD)
            return true;
    }
    return false;
}

bool textFromCodePage(char *text, size_t capacity, unsigned codePage, TextCoding coding)
{
    size_t length = endedLength(text, capacity);
    if (coding != TextCoding::utf8 || length == 0 ||
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)length, nullptr, 0) > 0)
        return true;
    WCHAR wide[pathFieldSize];
    int units = length < pathFieldSize ? MultiByteToWideChar(codePage, 0, text, (int)length, wide, pathFieldSize) : 0;
    int bytes = units > 0 ? WideCharToMultiByte(CP_UTF8, 0, wide, units, text, (int)capacity - 1, nullptr, nullptr) : 0;
    text[bytes] = 0;
    return bytes > 0;
}

bool ansiPathFromWide(char *text, size_t capacity, const wchar_t *wide)
{
    text[0] = 0;
    int bytes = capacity <= 0x7fffffff ? WideCharToMultiByte(CP_ACP, 0, wide, -1, text, (int)capacity, nullptr, nullptr)
                                       : 0;
    WCHAR back[MAX_PATH];
    if (bytes <= 0 || MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, back, MAX_PATH) <= 0 ||
        wcscmp(back, wide) != 0) {
        text[0] = 0;
        return false;
    }
    return true;
}

bool probeExistingFolder(char *text, size_t capacity, TextCoding coding)
{
    size_t length = endedLength(text, capacity);
    if (lostInConversion(text, capacity, coding))
        return false;
    if (length && text[length - 1] == '\\')
        text[--length] = 0;
    // Texts of three bytes or fewer (a drive root) are never tried, and the
    // search never climbs above the last component's parent. It shortens the
    // text by whole characters.
    while (length > 3) {
        if (SetCurrentDirectoryA(text))
            return true;
        size_t last = characterStart(text, length - 1, coding);
        if (text[last] == '\\')
            return false;
        text[length = last] = 0;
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

// Windows drops the trailing dots and spaces of a path component: "Bar.",
// "Bar. ." and "Bar " name the folder "Bar".
static size_t withoutTrailingDotsAndSpaces(const char *segment, size_t size)
{
    while (size && (segment[size - 1] == '.' || segment[size - 1] == ' '))
        size--;
    return size;
}

static bool isDotSegment(const char *segment, size_t size)
{
    return (size == 1 && segment[0] == '.') || (size == 2 && segment[0] == '.' && segment[1] == '.');
}

bool hasSegmentNamingNoFolder(const char *text, size_t capacity)
{
    size_t length = textLength(text, capacity);
    for (size_t in = 0, end; in < length; in = end + 1) {
        end = in;
        while (end < length && !isSeparator(text[end]))
            end++;
        size_t size = end - in;
        if (size && !isDotSegment(text + in, size) && withoutTrailingDotsAndSpaces(text + in, size) == 0)
            return true;
    }
    return false;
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
            size = withoutTrailingDotsAndSpaces(text + in, size);
            // Only dots and spaces ("...", ". ."): no folder has that name.
            if (size == 0)
                return false;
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
