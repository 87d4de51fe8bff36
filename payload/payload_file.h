#pragma once
#include <stddef.h>

// A file's path: at most MAX_PATH - 1 UTF-16 units, the limit of the ANSI
// file functions, which under UTF-8 can take three bytes each.
enum { filePathSize = 3 * 260 };
bool fitsFilePath(const char *path);

// Told how many more bytes of an item were written, after each slice: a
// long install shows its progress by it, and keeps its window answering.
struct WriteProgress {
    void (*written)(void *context, size_t bytes);
    void *context;
};

// One file to install: where it goes, the CRC-32 its bytes must have, and
// what became of it.
struct FileWrite {
    const char *targetPath;
    unsigned long crc;
    const WriteProgress *progress;  // none: nobody is told
    // The new bytes were complete and checked, and only the old file could
    // not be replaced: a running program holds it, as a rule.
    bool oldFileInUse;
    // The bytes were not those the build recorded (ERROR_CRC), or the packed
    // stream did not decode (ERROR_INVALID_DATA): the installer itself is
    // damaged, and no folder would help.
    bool damaged;
};

// Writes a whole file so that an existing one is never left truncated,
// half-written, or holding bytes other than the recorded ones. Returns 0 or
// the system error code.
unsigned long writeFileReplacing(FileWrite &write, const void *bytes, size_t size);
// The same for a packed stream, decoded chunk by chunk straight into the
// temporary file, the next chunk while the last is checked and written. A
// stream that does not decode to its declared size is never installed:
// ERROR_INVALID_DATA.
unsigned long writeUnpackedFileReplacing(FileWrite &write, const void *stream, size_t size);

// The installer's temporary files: "~tw", four hex digits in upper case and
// ".tw~", eleven characters (an 8.3 name, so it fits in any folder the system
// lets a program create). No other program makes names of this shape; a
// file is removed only when its whole name has it.
bool isTemporaryFileName(const char *name);
// Removes the temporary files that an interrupted install left in the folder
// (which ends with a backslash).
void removeLeftoverTemporaryFiles(const char *folder);
