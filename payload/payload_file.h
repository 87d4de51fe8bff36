#pragma once

// Writes a whole file so that an existing one is never left truncated or
// half-written. Returns 0 or the system error code. `oldFileInUse`, when
// given, tells whether the new bytes were complete and only the old file
// could not be replaced: a running program holds it, as a rule.
unsigned long writeFileReplacing(const char *targetPath, const void *bytes, unsigned long size,
                                 bool *oldFileInUse = nullptr);
// The same for a packed stream, decoded chunk by chunk straight into the
// temporary file. A stream that does not decode to its declared size is
// never installed: ERROR_INVALID_DATA.
unsigned long writeUnpackedFileReplacing(const char *targetPath, const void *stream, unsigned long size,
                                         bool *oldFileInUse = nullptr);

// The same again, the bytes written by `fill` into the open temporary file
// (a HANDLE); it returns 0 or an error code, and after an error nothing is
// installed.
typedef unsigned long (*FileFiller)(void *file, void *context);
unsigned long writeFileReplacingWith(const char *targetPath, FileFiller fill, void *context,
                                     bool *oldFileInUse = nullptr);

// The installer's temporary files: "~tw", four hex digits in upper case and
// ".tw~", eleven characters (an 8.3 name, so it fits in any folder the system
// lets a program create). No other program makes names of this shape; a
// file is removed only when its whole name has it.
bool isTemporaryFileName(const char *name);
// Removes the temporary files that an interrupted install left in the folder
// (which ends with a backslash).
void removeLeftoverTemporaryFiles(const char *folder);
