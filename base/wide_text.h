// Bounded UTF-16 text in fixed fields, for what reaches the screen through
// the wide calls. The build holds the installer's own texts as UTF-8; paths
// and the system's ANSI answers are in the process's code page (CP_ACP).
// Each text is converted with its own code page, whole characters at a
// time: a text cut at the field's end never ends in half a character (nor
// in half a surrogate pair), the field always ends in a NUL, and the result
// says whether the whole text fitted.
#pragma once
#include <stddef.h>
#include <wchar.h>

bool wideFromCodePage(unsigned codePage, wchar_t *field, size_t capacity, const char *text);
bool wideAppendFromCodePage(unsigned codePage, wchar_t *field, size_t capacity, const char *text);
bool wideFromUtf8(wchar_t *field, size_t capacity, const char *text);
bool wideAppendUtf8(wchar_t *field, size_t capacity, const char *text);
bool wideAppendAnsi(wchar_t *field, size_t capacity, const char *text);  // CP_ACP
bool wideAppend(wchar_t *field, size_t capacity, const wchar_t *text);
size_t wideLength(const wchar_t *text, size_t capacity);
// Whether a cut before unit `at` of the text leaves whole characters on
// both sides: not between the halves of a surrogate pair, nor before a
// combining mark (which belongs to the letter before it). The text's start
// and its end are boundaries.
bool wideCharacterBoundary(const wchar_t *text, size_t at, size_t length);
// Whether two ANSI texts (the process's code page) name the same thing
// without regard to case, as the file system and the registry compare
// names: ordinally, on UTF-16, whatever the locale. A text that does not
// convert is the same only as its own bytes.
bool sameNameIgnoringCase(const char *a, size_t aLength, const char *b, size_t bLength);

template <size_t N> inline bool wideFromUtf8(wchar_t (&field)[N], const char *text)
{
    return wideFromUtf8(field, N, text);
}
