#include "payload_file.h"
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

void removeLeftoverTemporaryFiles(const char *folder)
{
    char pattern[MAX_PATH];
    if (!textCopy(pattern, folder) || !textAppend(pattern, temporaryPrefix) || !textAppend(pattern, "*") ||
        !textAppend(pattern, temporarySuffix))
        return;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // The wildcard also matches short names; the long name decides.
        char path[MAX_PATH];
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) &&
            isTemporaryFileName(found.cFileName) && textCopy(path, folder) && textAppend(path, found.cFileName))
            DeleteFileA(path);  // one still open by another install stays
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A new temporary file in the target's folder, never one that exists.
static HANDLE createTemporaryFile(const char *targetPath, char (&tempPath)[MAX_PATH], DWORD &error)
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
            !textAppend(tempPath, name)) {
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

static unsigned long writeAll(void *file, const void *bytes, size_t size)
{
    const BYTE *p = (const BYTE *)bytes;
    while (size) {
        DWORD chunk = size > 0x40000000 ? 0x40000000 : (DWORD)size;
        DWORD written = 0;
        if (!WriteFile((HANDLE)file, p, chunk, &written, nullptr))
            return GetLastError();
        if (!written)
            return ERROR_WRITE_FAULT;
        p += written;
        size -= written;
    }
    return 0;
}

// The bytes go to a temporary file in the target's folder, are flushed to
// disk, and the temporary file then takes the target's place in one rename
// on one volume. A target held open by a running image editor thus keeps its
// old content intact.
unsigned long writeFileReplacingWith(const char *targetPath, FileFiller fill, void *context, bool *oldFileInUse)
{
    if (oldFileInUse)
        *oldFileInUse = false;
    char tempPath[MAX_PATH];
    DWORD error = 0;
    HANDLE file = createTemporaryFile(targetPath, tempPath, error);
    if (file == INVALID_HANDLE_VALUE)
        return error;

    error = fill(file, context);
    if (!error && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && !error)
        error = GetLastError();
    if (!error && !MoveFileExA(tempPath, targetPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        if (oldFileInUse)
            *oldFileInUse = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                            error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
    }
    if (error)
        DeleteFileA(tempPath);
    return error;
}

namespace {
struct WholeFile {
    const void *bytes;
    unsigned long size;
};
}

static unsigned long writeWholeFile(void *file, void *context)
{
    const WholeFile &whole = *(const WholeFile *)context;
    return writeAll(file, whole.bytes, whole.size);
}

unsigned long writeFileReplacing(const char *targetPath, const void *bytes, unsigned long size, bool *oldFileInUse)
{
    WholeFile whole = {bytes, size};
    return writeFileReplacingWith(targetPath, writeWholeFile, &whole, oldFileInUse);
}

namespace {
struct PackedFile {
    const void *stream;
    size_t size;
    void *file;
};
}

static unsigned long writeChunk(void *context, const void *bytes, size_t size)
{
    return writeAll(((PackedFile *)context)->file, bytes, size);
}

static unsigned long writeUnpacked(void *file, void *context)
{
    PackedFile &packed = *(PackedFile *)context;
    packed.file = file;
    return lzmaDecode(packed.stream, packed.size, writeChunk, &packed);
}

unsigned long writeUnpackedFileReplacing(const char *targetPath, const void *stream, unsigned long size,
                                         bool *oldFileInUse)
{
    PackedFile packed = {stream, size, nullptr};
    return writeFileReplacingWith(targetPath, writeUnpacked, &packed, oldFileInUse);
}
