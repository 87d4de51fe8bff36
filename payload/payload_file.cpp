#include "payload_file.h"
#include "base/checksum.h"
#include "base/lzma_stream.h"
#include "base/text_field.h"
#include <string.h>
#include <windows.h>

static const char temporaryPrefix[] = "~tw";
static const char temporarySuffix[] = ".tw~";
static const char hexDigits[] = "0123456789ABCDEF";
enum {
    prefixLength = sizeof temporaryPrefix - 1,
    digitCount = 4,
    temporaryNameLength = prefixLength + digitCount + sizeof temporarySuffix - 1,
    creationTries = 64,
};

bool isTemporaryFileName(const char *name)
{
    // Each test stops at the first difference, so a shorter name's NUL
    // ends the comparison before its end is passed.
    for (int i = 0; i < prefixLength; i++)
        if (name[i] != temporaryPrefix[i])
            return false;
    for (int i = prefixLength; i < prefixLength + digitCount; i++)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'A' && name[i] <= 'F')))
            return false;
    return strcmp(name + prefixLength + digitCount, temporarySuffix) == 0;
}

bool fitsFilePath(const char *path)
{
    return wideLength(path) < MAX_PATH;
}

void removeLeftoverTemporaryFiles(const char *folder)
{
    char pattern[filePathSize];
    if (!textCopy(pattern, folder) || !textAppend(pattern, temporaryPrefix) || !textAppend(pattern, "*") ||
        !textAppend(pattern, temporarySuffix))
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // The wildcard also matches short names; the long name decides.
        char path[filePathSize];
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) &&
            isTemporaryFileName(found.cFileName) && textCopy(path, folder) && textAppend(path, found.cFileName))
            DeleteFileA(path);  // one still open by another install stays
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A new temporary file in the target's folder, never one that exists.
static HANDLE createTemporaryFile(const char *targetPath, char (&tempPath)[filePathSize], DWORD &error)
{
    const char *slash = targetPath;
    for (const char *p = targetPath; *p; p++)
        if (*p == '\\' || *p == '/')
            slash = p + 1;
    unsigned number = (unsigned)(GetTickCount() ^ (GetCurrentProcessId() << 4));
    for (int attempt = 0; attempt < creationTries; attempt++, number++) {
        char name[temporaryNameLength + 1];
        textCopy(name, temporaryPrefix);
        for (int shift = 4 * (digitCount - 1); shift >= 0; shift -= 4)
            textAppendChar(name, hexDigits[(number >> shift) & 15]);
        textAppend(name, temporarySuffix);
        if (!textCopyPart(tempPath, sizeof tempPath, targetPath, (size_t)(slash - targetPath)) ||
            !textAppend(tempPath, name) || !fitsFilePath(tempPath)) {
            error = ERROR_FILENAME_EXCED_RANGE;
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return INVALID_HANDLE_VALUE;
    }
    return INVALID_HANDLE_VALUE;
}

enum {
    // Raw bytes go out in slices of this size: each is checked and told
    // before the next, and one call never asks the system for too much.
    writeSlice = 1 << 20,
};

static unsigned long writeAll(HANDLE file, const void *bytes, size_t size)
{
    const BYTE *p = (const BYTE *)bytes;
    while (size) {
        DWORD written = 0;
        if (!WriteFile(file, p, size > writeSlice ? (DWORD)writeSlice : (DWORD)size, &written, nullptr))
            return GetLastError();
        if (!written)
            return ERROR_WRITE_FAULT;
        p += written;
        size -= written;
    }
    return 0;
}

namespace {
// The temporary file being filled, and the CRC-32 of what went into it.
struct Filling {
    FileWrite &write;
    HANDLE file;
    unsigned long crc;
    // A write's own error; any other error while decoding is the stream's.
    unsigned long writeError;
};
}

// A slice of the new file's bytes: checked, written, and told.
static unsigned long fillSlice(void *context, const void *bytes, size_t size)
{
    Filling &filling = *(Filling *)context;
    filling.crc = crc32Continue(filling.crc, bytes, size);
    filling.writeError = writeAll(filling.file, bytes, size);
    if (!filling.writeError && filling.write.progress)
        filling.write.progress->written(filling.write.progress->context, size);
    return filling.writeError;
}

namespace {
struct Source {
    const void *bytes;
    size_t size;
    bool packed;
};
}

// The bytes go to a temporary file in the target's folder, are flushed to
// disk, and the temporary file then takes the target's place in one rename
// on one volume, but only when their CRC-32 is the recorded one. A target
// held open by a running image editor thus keeps its old content intact.
static unsigned long writeReplacing(FileWrite &write, const Source &source)
{
    write.oldFileInUse = false;
    write.damaged = false;
    char tempPath[filePathSize];
    DWORD error = 0;
    HANDLE file = createTemporaryFile(write.targetPath, tempPath, error);
    if (file == INVALID_HANDLE_VALUE)
        return error;

    Filling filling = {write, file, 0, 0};
    if (source.packed) {
        error = lzmaDecode(source.bytes, source.size, fillSlice, &filling);
        write.damaged = error == ERROR_INVALID_DATA && !filling.writeError;
    } else {
        const BYTE *p = (const BYTE *)source.bytes;
        for (size_t left = source.size; left && !error;) {
            size_t slice = left < writeSlice ? left : (size_t)writeSlice;
            error = fillSlice(&filling, p, slice);
            p += slice;
            left -= slice;
        }
    }
    if (!error && filling.crc != write.crc) {
        error = ERROR_CRC;
        write.damaged = true;
    }
    if (!error && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && !error)
        error = GetLastError();
    if (!error && !MoveFileExA(tempPath, write.targetPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        write.oldFileInUse = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                             error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
    }
    if (error)
        DeleteFileA(tempPath);
    return error;
}

unsigned long writeFileReplacing(FileWrite &write, const void *bytes, size_t size)
{
    return writeReplacing(write, {bytes, size, false});
}

unsigned long writeUnpackedFileReplacing(FileWrite &write, const void *stream, size_t size)
{
    return writeReplacing(write, {stream, size, true});
}
