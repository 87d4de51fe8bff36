#include "install_log.h"
#include "base/text_field.h"
#include <string.h>

bool InstallLog::open(const char *path)
{
    file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return isOpen();
}

void InstallLog::line(const char *a, const char *b, const char *c, const char *d)
{
    if (!isOpen())
        return;
    const char *parts[] = {a, b, c, d, "\r\n"};
    for (const char *part : parts) {
        DWORD written;
        if (part && *part)
            WriteFile(file, part, (DWORD)strlen(part), &written, nullptr);
    }
}

void InstallLog::number(const char *text, unsigned long long value)
{
    char digits[24];
    int n = 0;
    char reversed[24];
    do {
        reversed[n++] = (char)('0' + value % 10);
        value /= 10;
    } while (value && n < 23);
    for (int i = 0; i < n; i++)
        digits[i] = reversed[n - 1 - i];
    digits[n] = 0;
    line(text, digits);
}

void InstallLog::error(const char *text, const char *subject, unsigned long error)
{
    if (!isOpen())
        return;
    char code[48] = "error ";
    textAppendNumber(code, sizeof code, (unsigned)error, 1);
    // The system's own words, in English where it has them, one line.
    char words[400] = "";
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), words, sizeof words, nullptr) == 0)
        words[0] = 0;
    for (char *p = words; *p; p++)
        if (*p == '\r' || *p == '\n')
            *p = ' ';
    char tail[460] = " (";
    textAppend(tail, code);
    if (words[0]) {
        textAppend(tail, ": ");
        textAppend(tail, words);
    }
    textAppend(tail, ")");
    line(text, subject, tail);
}

void InstallLog::close()
{
    if (isOpen())
        CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
}
