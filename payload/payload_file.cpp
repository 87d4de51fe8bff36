#include "payload_file.h"
#include "base/text_field.h"
#include <windows.h>

// The bytes go to a temporary file beside the target, are flushed to disk,
// and the temporary file then takes the target's place in one step. A target
// held open by a running image editor thus keeps its old content intact.
unsigned long writeFileReplacing(const char *targetPath, const void *bytes, unsigned long size)
{
    char tempPath[520];
    if (!textCopy(tempPath, targetPath) || !textAppend(tempPath, ".tw~"))
        return ERROR_FILENAME_EXCED_RANGE;

    HANDLE file = CreateFileA(tempPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();

    DWORD error = 0;
    const BYTE *p = (const BYTE *)bytes;
    unsigned long left = size;
    while (!error && left) {
        DWORD written = 0;
        if (!WriteFile(file, p, left, &written, nullptr))
            error = GetLastError();
        else if (!written)
            error = ERROR_WRITE_FAULT;
        p += written;
        left -= written;
    }
    if (!error && !FlushFileBuffers(file))
        error = GetLastError();
    if (!CloseHandle(file) && !error)
        error = GetLastError();
    if (!error && !MoveFileExA(tempPath, targetPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = GetLastError();
    if (error)
        DeleteFileA(tempPath);
    return error;
}
