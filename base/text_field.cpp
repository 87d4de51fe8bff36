#include "text_field.h"

size_t textLength(const char *text, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && text[n])
        n++;
    return n;
}

bool textCopyPart(char *field, size_t capacity, const char *text, size_t count)
{
    if (capacity == 0)
        return false;
    size_t n = 0;
    while (n < count && text[n] && n + 1 < capacity) {
        field[n] = text[n];
        n++;
    }
    field[n] = 0;
    return n == count || !text[n];
}

bool textCopy(char *field, size_t capacity, const char *text)
{
    return textCopyPart(field, capacity, text, (size_t)-1);
}

bool textAppend(char *field, size_t capacity, const char *text)
{
    size_t used = textLength(field, capacity);
    if (used == capacity) // no NUL inside the field: end it, refuse more
        return capacity ? (field[capacity - 1] = 0, false) : false;
    return textCopy(field + used, capacity - used, text);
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
char *lowerAscii(char *text)
{
    for (char *p = text; *p; p++)
        if (*p >= 'A' && *p <= 'Z')
            *p = (char)(*p + ('a' - 'A'));
    return text;
}
