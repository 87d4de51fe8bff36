// The log a deployment asks for (/LOG="file"): UTF-8 text, one line for
// each thing found, chosen, written, skipped or failed, and the exit code.
// Without /LOG nothing is written anywhere.
#pragma once
#include <windows.h>

struct InstallLog {
    HANDLE file = INVALID_HANDLE_VALUE;

    // Creates or empties the file; false when it cannot be written.
    bool open(const char *path);
    bool isOpen() const { return file != INVALID_HANDLE_VALUE; }
    // One line of up to four parts; nothing when no file is open.
    void line(const char *a, const char *b = "", const char *c = "", const char *d = "");
    // A line ending in a number, decimal.
    void number(const char *text, unsigned long long value);
    // "error N" with the system's own words for it.
    void error(const char *text, const char *subject, unsigned long error);
    void close();
};
