#include "button_words.h"
#include "base/wide_text.h"
#include <string.h>

bool wordedButtonsSpeak(const char *data, size_t size, const wchar_t *const shown[buttonWordCount])
{
    if (!data || size == 0)
        return false;
    if (data[0] == '*')
        return true;
    enum { lineSize = 60 };  // a button's word field
    const char *end = data + size;
    for (int button = 0; button < buttonWordCount; button++) {
        const char *lineEnd = (const char *)memchr(data, '\n', (size_t)(end - data));
        if (!lineEnd)
            lineEnd = end;
        size_t length = (size_t)(lineEnd - data);
        if (length && data[length - 1] == '\r')
            length--;
        char line[4 * lineSize];
        if (length >= sizeof line)
            return false;
        memcpy(line, data, length);
        line[length] = 0;
        wchar_t word[lineSize];
        if (!wideFromUtf8(word, line) || !shown[button] || wcscmp(word, shown[button]) != 0)
            return false;
        data = lineEnd < end ? lineEnd + 1 : end;
    }
    return true;
}

COLORREF buttonWordColor(int button)
{
    const COLORREF darkOnGold = RGB(36, 28, 10), whiteOnSteel = RGB(254, 254, 254);
    return button == buttonExit ? whiteOnSteel : darkOnGold;
}
