// Bounded text in fixed fields. Every write stops at the field's end and
// leaves a NUL; the result says whether the whole text fitted, so a caller
// that must not work on a cut text (a path, a registry name) can refuse it.
#pragma once
#include <stddef.h>

size_t textLength(const char *text, size_t capacity);
bool textCopy(char *field, size_t capacity, const char *text);
bool textCopyPart(char *field, size_t capacity, const char *text, size_t count);
bool textAppend(char *field, size_t capacity, const char *text);
bool textAppendChar(char *field, size_t capacity, char c);
bool textAppendNumber(char *field, size_t capacity, unsigned value, int minDigits);
void textTruncate(char *field, size_t capacity, size_t length);
char *lowerAscii(char *text);

template <size_t N> inline size_t textLength(const char (&field)[N]) { return textLength(field, N); }
template <size_t N> inline bool textCopy(char (&field)[N], const char *text) { return textCopy(field, N, text); }
template <size_t N> inline bool textAppend(char (&field)[N], const char *text) { return textAppend(field, N, text); }
template <size_t N> inline bool textAppendChar(char (&field)[N], char c) { return textAppendChar(field, N, c); }
