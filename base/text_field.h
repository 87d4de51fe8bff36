// Bounded text in fixed fields. Every write stops at the field's end and
// leaves a NUL; the result says whether the whole text fitted, so a caller
// that must not work on a cut text (a path, a registry name) can refuse it.
#pragma once
#include <stddef.h>

// How the process's ANSI texts are coded: one byte a character under the
// system's code page, or UTF-8 where the manifest's UTF-8 code page is
// honoured (Windows 10 1903 and later). A limit always counts bytes; under
// UTF-8 a text is cut only between whole characters.
enum class TextCoding { singleByte, utf8 };
TextCoding ansiTextCoding();  // GetACP() == CP_UTF8

// Bytes of the character that begins at `text` (1 for a single byte, for a
// NUL and for a byte that begins no UTF-8 character).
size_t characterSize(const char *text, TextCoding coding);
// The first byte of the character that holds byte `at` of the text: where a
// cut before that byte has to go so that no character is cut in half.
size_t characterStart(const char *text, size_t at, TextCoding coding);

// A path field: 399 characters and the NUL. Under a single-byte code page
// that is 400 bytes, as it has always been; under UTF-8 a character of a
// path takes up to three bytes (one of four is two UTF-16 units, of which
// the system's limits count each), so the field is three times as large and
// its capacity follows the coding.
enum { pathFieldSize = 1200 };
size_t pathCapacity(TextCoding coding = ansiTextCoding());
// The UTF-16 units of an ANSI text, which the system's path limits count;
// (size_t)-1 for a text that does not convert.
size_t wideLength(const char *text);

size_t textLength(const char *text, size_t capacity);
bool textCopy(char *field, size_t capacity, const char *text, TextCoding coding = ansiTextCoding());
bool textCopyPart(char *field, size_t capacity, const char *text, size_t count,
                  TextCoding coding = ansiTextCoding());
bool textAppend(char *field, size_t capacity, const char *text, TextCoding coding = ansiTextCoding());
bool textAppendChar(char *field, size_t capacity, char c);
bool textAppendNumber(char *field, size_t capacity, unsigned value, int minDigits);
void textTruncate(char *field, size_t capacity, size_t length);
char *lowerAscii(char *text);
bool isAscii(const char *text);
// 0 to 15 for a hex digit of either case, -1 for any other character.
int hexDigitValue(char c);

template <size_t N> inline size_t textLength(const char (&field)[N]) { return textLength(field, N); }
template <size_t N> inline bool textCopy(char (&field)[N], const char *text) { return textCopy(field, N, text); }
template <size_t N> inline bool textAppend(char (&field)[N], const char *text) { return textAppend(field, N, text); }
template <size_t N> inline bool textAppendChar(char (&field)[N], char c) { return textAppendChar(field, N, c); }
