#include "wide_text.h"
#include "text_field.h"
#include <windows.h>
#include <string.h>

size_t wideLength(const wchar_t *text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n])
        n++;
    return n;
}

// Bytes of the character that begins at `text` in that code page.
static size_t characterBytes(unsigned codePage, const char *text)
{
    if (codePage == CP_UTF8)
        return characterSize(text, TextCoding::utf8);
    return text[1] && IsDBCSLeadByteEx(codePage, (BYTE)text[0]) ? 2 : 1;
}

bool wideAppendFromCodePage(unsigned codePage, wchar_t *field, size_t capacity, const char *text)
{
    if (capacity == 0)
        return false;
    size_t used = wideLength(field, capacity);
    if (used == capacity) {  // no NUL inside the field: end it, refuse more
        field[capacity - 1] = 0;
        return false;
    }
    size_t room = capacity - 1 - used;
    int bytes = lstrlenA(text);
    int units = bytes ? MultiByteToWideChar(codePage, 0, text, bytes, nullptr, 0) : 0;
    if (units >= 0 && (size_t)units <= room) {
        if (units)
            MultiByteToWideChar(codePage, 0, text, bytes, field + used, (int)room);
        field[used + (size_t)units] = 0;
        return units > 0 || bytes == 0;
    }
    // Too long: whole characters, as many as fit. Each converts on its own
    // (UTF-8 and the double-byte code pages keep no state between them).
    size_t at = 0;
    while (text[at]) {
        int size = (int)characterBytes(codePage, text + at);
        int need = MultiByteToWideChar(codePage, 0, text + at, size, nullptr, 0);
        if (need <= 0 || (size_t)need > room)
            break;
        MultiByteToWideChar(codePage, 0, text + at, size, field + used, need);
        used += (size_t)need;
        room -= (size_t)need;
        at += (size_t)size;
    }
    field[used] = 0;
    return false;
}

bool wideFromCodePage(unsigned codePage, wchar_t *field, size_t capacity, const char *text)
{
    if (capacity)
        field[0] = 0;
    return wideAppendFromCodePage(codePage, field, capacity, text);
}

bool wideFromUtf8(wchar_t *field, size_t capacity, const char *text)
{
    return wideFromCodePage(CP_UTF8, field, capacity, text);
}

bool wideAppendUtf8(wchar_t *field, size_t capacity, const char *text)
{
    return wideAppendFromCodePage(CP_UTF8, field, capacity, text);
}

bool wideAppendAnsi(wchar_t *field, size_t capacity, const char *text)
{
    return wideAppendFromCodePage(CP_ACP, field, capacity, text);
}

bool wideAppend(wchar_t *field, size_t capacity, const wchar_t *text)
{
    if (capacity == 0)
        return false;
    size_t used = wideLength(field, capacity);
    if (used == capacity) {
        field[capacity - 1] = 0;
        return false;
    }
    size_t n = 0;
    while (text[n] && used + n + 1 < capacity) {
        field[used + n] = text[n];
        n++;
    }
    bool whole = !text[n];
    // A high surrogate whose low half did not fit goes too.
    if (!whole && n && field[used + n - 1] >= 0xD800 && field[used + n - 1] <= 0xDBFF)
        n--;
    field[used + n] = 0;
    return whole;
}

// The marks that combine with the character before them: the general
// blocks and the half marks.
static bool combiningMark(wchar_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
           (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
           (unit >= 0xFE20 && unit <= 0xFE2F);
}

bool wideCharacterBoundary(const wchar_t *text, size_t at, size_t length)
{
    if (at == 0 || at >= length)
        return true;
    wchar_t unit = text[at], before = text[at - 1];
    if (unit >= 0xDC00 && unit <= 0xDFFF && before >= 0xD800 && before <= 0xDBFF)
        return false;
    return !combiningMark(unit);
}

bool sameNameIgnoringCase(const char *a, size_t aLength, const char *b, size_t bLength)
{
    enum { most = 1200 };
    if (!aLength || !bLength)
        return aLength == bLength;
    WCHAR wideA[most], wideB[most];
    int unitsA = aLength < most ? MultiByteToWideChar(CP_ACP, 0, a, (int)aLength, wideA, most) : 0;
    int unitsB = bLength < most ? MultiByteToWideChar(CP_ACP, 0, b, (int)bLength, wideB, most) : 0;
    if (!unitsA || !unitsB)
        return aLength == bLength && memcmp(a, b, aLength) == 0;
    return CompareStringOrdinal(wideA, unitsA, wideB, unitsB, TRUE) == CSTR_EQUAL;
}
