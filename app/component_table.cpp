#include "component_table.h"
#include <string.h>

// The next NUL-ended text at data[*at], or null when none ends inside data.
static const char *nextText(const char *data, size_t size, size_t *at)
{
    if (*at >= size)
        return nullptr;
    const char *text = data + *at;
    const void *end = memchr(text, 0, size - *at);
    if (!end)
        return nullptr;
    *at = (const char *)end - data + 1;
    return text;
}

int readComponentTable(const char *data, size_t size, ComponentText *entries, int capacity)
{
    size_t at = 0;
    int count = 0;
    while (count < capacity) {
        ComponentText entry;
        entry.caption = nextText(data, size, &at);
        if (!entry.caption || !entry.caption[0])
            break;
        entry.name = nextText(data, size, &at);
        entry.status = entry.name ? nextText(data, size, &at) : nullptr;
        if (!entry.status)
            break;
        entries[count++] = entry;
    }
    return count;
}
