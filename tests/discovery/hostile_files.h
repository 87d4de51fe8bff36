// Helpers of the tests of hostile settings files: files of a size without
// its bytes, the files only the build can make, and the time a call takes.
#pragma once
#include "support/test_support.h"
#include <windows.h>
#include <stdio.h>
#include <string>

// A file of `size` bytes holding `bytes` at `offset` and zeros elsewhere,
// written only there: on Linux the rest is a hole, so a file of a
// gigabyte takes a few kilobytes of disk.
inline bool writeSparseFile(const std::string &path, long long size, long long offset, const std::string &bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER at, end;
    at.QuadPart = offset;
    end.QuadPart = size;
    DWORD written = 0;
    bool made = SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                (bytes.empty() || (WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
                                   written == bytes.size())) &&
                SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

// A file the build tree holds that is no regular file: "zero-link" (a link
// to /dev/zero) or "fifo", as Windows paths through Wine's Z: drive.
inline std::string unreadableFile(const char *name)
{
    return windowsPathOf(std::string(UNREADABLE_FILES_PATH) + "/" + name);
}

// True when the path opens as something other than a file on a disk: the
// fixture is what it claims to be.
inline bool opensAsNoDiskFile(const std::string &path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD type = GetFileType(file);
    CloseHandle(file);
    return type != FILE_TYPE_DISK && type != FILE_TYPE_UNKNOWN;
}

// Runs the call and prints how long it took, for the record; no test
// asserts on the figure.
template <typename Call> void timedCall(const char *what, Call call)
{
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    call();
    QueryPerformanceCounter(&end);
    double ms = 1000.0 * (double)(end.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
    printf("[ time ] %s: %.1f ms\n", what, ms);
    fflush(stdout);
}
