#include "payload_widths.h"
#include "base/image_width.h"
#include "resources/resource_ids.h"
#include <string.h>

PayloadWidths payloadWidths;

void PayloadWidths::load(HMODULE module)
{
    table = nullptr;
    size = 0;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_PAYLOAD_WIDTHS), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char *data = loaded ? (const char *)LockResource(loaded) : nullptr;
    if (data) {
        table = data;
        size = SizeofResource(module, found);
    }
}

// The next NUL-ended text at table[at], or null when none ends inside it.
static const char *nextText(const char *table, size_t size, size_t &at)
{
    if (!table || at >= size)
        return nullptr;
    const char *text = table + at;
    const void *end = memchr(text, 0, size - at);
    if (!end)
        return nullptr;
    at = (size_t)((const char *)end - table) + 1;
    return text;
}

static int widthOfText(const char *text)
{
    if (strcmp(text, "32") == 0)
        return width32;
    if (strcmp(text, "64") == 0)
        return width64;
    if (strcmp(text, "arm64") == 0)
        return widthArm64;
    return noWidth;
}

int PayloadWidths::widthOf(const char *resourceName) const
{
    size_t at = 0;
    while (const char *name = nextText(table, size, at)) {
        const char *width = name[0] ? nextText(table, size, at) : nullptr;
        if (!width)
            break;
        if (lstrcmpiA(name, resourceName) == 0)
            return widthOfText(width);
    }
    return noWidth;
}

unsigned PayloadWidths::widths() const
{
    unsigned set = 0;
    size_t at = 0;
    while (const char *name = nextText(table, size, at)) {
        const char *width = name[0] ? nextText(table, size, at) : nullptr;
        if (!width)
            break;
        set |= widthSetOf(widthOfText(width));
    }
    return set;
}

bool PayloadWidths::fitsFolder(const char *resourceName, unsigned folderImages) const
{
    int width = widthOf(resourceName);
    return width == noWidth || (widthSetOf(width) & folderImages) != 0;
}
