// Text operations on paths, shared by the finders and the admission. Each
// works in place on a text field of the given capacity and never writes
// past it; a text without a NUL inside its field counts as the whole field.
//
// Under a single-byte code page each byte is a character; under UTF-8 (see
// TextCoding) the letter tests, the capitals and every cut work on whole
// characters.
#pragma once
#include "base/text_field.h"
#include <stddef.h>

// Appends a backslash unless the text already ends with one (an empty text
// is left alone). False when the backslash did not fit.
bool ensureTrailingBackslash(char *text, size_t capacity);

// Drops everything before the first letter; a text longer than 390
// characters is first cut to 390. A text without a letter becomes empty.
char *stripLeadingNonLetters(char *text, size_t capacity, TextCoding coding = ansiTextCoding());

// Ends the text just after the last `c`, looking from the second-to-last
// character back to the second; the first and last are never considered.
char *cutAfterLastChar(char *text, size_t capacity, char c);

// Copies `base` into the text when given, then a backslash if needed and
// `tail`. False when the whole path did not fit.
bool joinPath(char *text, size_t capacity, const char *tail, const char *base);

// Capitalises the first character and every ASCII letter that follows a
// character that is neither a letter nor a combining mark.
char *capitalizeWords(char *text, size_t capacity, TextCoding coding = ansiTextCoding());

// Whether the character at `text` is a letter: IsCharAlphaA of the byte
// under a single-byte code page, IsCharAlphaW of the character under UTF-8.
bool isLetterAt(const char *text, TextCoding coding);

// A '?' occurs in no Windows file name: in a path text it stands for a
// character that an ANSI conversion could not carry, so the text names no
// folder, and neither does any part of it cut back to a parent. Under UTF-8
// the replacement character U+FFFD stands so for a lone surrogate, which
// no UTF-8 text can carry.
bool lostInConversion(const char *text, size_t capacity, TextCoding coding = ansiTextCoding());

// A text that another program wrote in the code page `codePage` (the
// system's), as this process's ANSI text: under UTF-8 a text that is not
// UTF-8 already is converted. False when the result does not fit the field
// (the text is then no path).
bool textFromCodePage(char *text, size_t capacity, unsigned codePage, TextCoding coding = ansiTextCoding());

// A wide path (from the shell, a settings file or a registry value read
// wide) as this process's ANSI text, only when the code page carries it
// exactly: a '?' or a look-alike letter would name another folder or none.
// False too when it does not fit the field.
bool ansiPathFromWide(char *text, size_t capacity, const wchar_t *wide);

// The existence test of a proposed folder: tried as given (without one
// trailing backslash), then shorter by one character at a time back to the
// backslash before its last component. On success the text is the folder
// that was entered (and the process's current folder). A text that was lost
// in conversion fails at once.
bool probeExistingFolder(char *text, size_t capacity, TextCoding coding = ansiTextCoding());

// A path from a drive's root: an ASCII letter, ':' and '\'. A drive-relative
// text (Z:Plug-ins) depends on the current folder of the moment, and UNC
// and relative paths are none either.
bool isAbsoluteDrivePath(const char *text);

// Brings an absolute drive path into one form, as Windows reads it: '/'
// becomes '\', doubled backslashes become one, "." segments go and ".."
// segments take the one before them away, and every other segment loses its
// trailing dots and spaces ("Bar. ." is "Bar"); a trailing backslash stays.
// The result is never longer. False when a ".." would climb above the
// drive's root, or a segment is only dots and spaces ("...", ". ."), which
// names no folder (the text is then left half done and must not be used).
bool resolvePathSegments(char *text, size_t capacity);

// Whether a segment of the text is only dots and spaces, other than "." and
// "..": such a segment ("...", ". .") names no folder, wherever it stands,
// and no text that holds one does either.
bool hasSegmentNamingNoFolder(const char *text, size_t capacity);

template <size_t N> inline char *stripLeadingNonLetters(char (&text)[N]) { return stripLeadingNonLetters(text, N); }
template <size_t N> inline bool joinPath(char (&text)[N], const char *tail, const char *base)
{
    return joinPath(text, N, tail, base);
}
