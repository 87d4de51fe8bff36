#include "product_facts.h"
#include "base/text_field.h"
#include "resources/resource_ids.h"
#include <string.h>

void ProductFacts::parse(const char *text, size_t length)
{
    struct Field {
        const char *key;
        char *field;
        size_t size;
    } fields[] = {{"id", id, sizeof id},
                  {"maker", maker, sizeof maker},
                  {"product", product, sizeof product},
                  {"publisher", publisher, sizeof publisher},
                  {"version", version, sizeof version},
                  {"site", site, sizeof site}};
    for (Field &f : fields)
        f.field[0] = 0;
    const char *end = text + length;
    for (const char *line = text; line < end;) {
        const char *next = (const char *)memchr(line, '\n', end - line);
        const char *lineEnd = next ? next : end;
        const char *equals = (const char *)memchr(line, '=', lineEnd - line);
        if (equals) {
            for (Field &f : fields)
                if ((size_t)(equals - line) == strlen(f.key) && !memcmp(line, f.key, equals - line)) {
                    size_t count = lineEnd - equals - 1;
                    if (count && equals[count] == '\r')
                        count--;
                    textCopyPart(f.field, f.size, equals + 1, count, TextCoding::utf8);
                }
        }
        line = next ? next + 1 : end;
    }
}

static const char *rcdata(HMODULE module, int id, DWORD &size)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    size = found ? SizeofResource(module, found) : 0;
    return loaded ? (const char *)LockResource(loaded) : nullptr;
}

bool ProductFacts::load(HMODULE module)
{
    DWORD size;
    const char *text = rcdata(module, IDR_DEPLOYMENT, size);
    // A few hundred bytes; more is no table of the build's.
    if (!text || size > 16 * 1024)
        return false;
    parse(text, size);
    return id[0] != 0;
}

bool isUninstallerImage(HMODULE module)
{
    DWORD size;
    return rcdata(module, IDR_UNINSTALLER_ROLE, size) != nullptr;
}
