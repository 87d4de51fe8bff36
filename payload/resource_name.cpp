#include "resource_name.h"
#include "base/text_field.h"
#include <windows.h>
#include <string.h>

static char upperChar(char c)
{
    // CharUpperA with a value below 0x10000 treats it as one character.
    return (char)(BYTE)(UINT_PTR)CharUpperA((LPSTR)(UINT_PTR)(BYTE)c);
}

static void removeAt(char *s, size_t i)
{
    memmove(s + i, s + i + 1, strlen(s + i + 1) + 1);
}

char *normalizeResourceName(char *s)
{
    lowerAscii(s);
    if (!s[0])
        return s;
    s[0] = upperChar(s[0]);
    // The length is taken afresh each step: the walk removes characters.
    // The last character is never examined.
    for (size_t i = 0; i + 1 < strlen(s); i++) {
        if (s[i] == '_') {
            if (s[i + 1] == '_') {
                removeAt(s, i);
                removeAt(s, i);
                s[i] = upperChar(s[i]);
            }
            if (s[i] == '_')
                s[i] = ' ';
        }
        char c = s[i];
        if (c == ':')
            removeAt(s, i);
        else if (!IsCharAlphaA(c) && c != '\'' && c != '.' && c != '8')
            s[i + 1] = upperChar(s[i + 1]);
    }
    return s;
}
