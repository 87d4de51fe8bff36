#include "text_field.h"
#include <windows.h>

TextCoding ansiTextCoding()
{
    return GetACP() == CP_UTF8 ? TextCoding::utf8 : TextCoding::singleByte;
}

size_t pathCapacity(TextCoding coding)
{
    return coding == TextCoding::utf8 ? (size_t)pathFieldSize : (size_t)400;
}

size_t wideLength(const char *text)
{
    int units = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    return units > 0 ? (size_t)(units - 1) : (size_t)-1;
}

static bool isContinuationByte(char c)
{
    return ((unsigned char)c & 0xC0) == 0x80;
}

size_t characterSize(const char *text, TextCoding coding)
{
    unsigned char lead = (unsigned char)text[0];
    if (coding != TextCoding::utf8 || lead < 0xC0 || lead > 0xF7)
        return 1;
    size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    size_t size = 1;
    while (size < expected && isContinuationByte(text[size]))
        size++;
    return size;
}

size_t characterStart(const char *text, size_t at, TextCoding coding)
{
    if (coding != TextCoding::utf8 || !isContinuationByte(text[at]))
        return at;
    for (size_t back = 1; back < 4 && back <= at; back++)
        if (!isContinuationByte(text[at - back]))
            return characterSize(text + at - back, coding) > back ? at - back : at;
    // A stray byte that belongs to no character: nothing to keep whole.
    return at;
}

size_t textLength(const char *text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n])
        n++;
    return n;
}

bool textCopyPart(char *field, size_t capacity, const char *text, size_t count, TextCoding coding)
{
    if (capacity == 0)
        return false;
    size_t n = 0;
    while (n < count && text[n] && n + 1 < capacity) {
        field[n] = text[n];
        n++;
    }
    bool whole = n == count || !text[n];
    // The field ends first: the character that did not fit goes whole.
    field[whole ? n : characterStart(text, n, coding)] = 0;
    return whole;
}

bool textCopy(char *field, size_t capacity, const char *text, TextCoding coding)
{
    return textCopyPart(field, capacity, text, (size_t)-1, coding);
}

bool textAppend(char *field, size_t capacity, const char *text, TextCoding coding)
{
    size_t used = textLength(field, capacity);
    if (used == capacity) // no NUL inside the field: end it, refuse more
        return capacity ? (field[capacity - 1] = 0, false) : false;
    return textCopy(field + used, capacity - used, text, coding);
}

bool textAppendChar(char *field, size_t capacity, char c)
{
    char one[2] = {c, 0};
    return textAppend(field, capacity, one);
}

// Decimal, zero-padded to at least minDigits (at most 10).
bool textAppendNumber(char *field, size_t capacity, unsigned value, int minDigits)
{
    char reversed[11];
    int n = 0;
    do {
        reversed[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value);
    while (n < minDigits && n < 10)
        reversed[n++] = '0';
    char digits[11];
    for (int i = 0; i < n; i++)
        digits[i] = reversed[n - 1 - i];
    digits[n] = 0;
    return textAppend(field, capacity, digits);
}

void textTruncate(char *field, size_t capacity, size_t length)
{
    if (length < capacity)
        field[length] = 0;
}

// Only A to Z: other bytes belong to the ANSI code page and keep their case.
// Under UTF-8 no byte of a longer character lies in A to Z, so whole
// characters are lower-cased as such.
char *lowerAscii(char *text)
{
    for (char *p = text; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p + ('a' - 'A'));
    return text;
}

bool isAscii(const char *text)
{
    for (const char *p = text; *p; p++)
        if ((unsigned char)*p >= 0x80)
            return false;
    return true;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
