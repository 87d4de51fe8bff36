#include "settings_list.h"
#include <windows.h>
#include <string.h>

// Room for one folder's text once decoded: a path of 259 characters takes
// at most 777 bytes of UTF-8; anything longer is no folder.
enum { itemRoom = 1024 };

static bool startsWith(const char *at, const char *end, const char *prefix)
{
    size_t length = strlen(prefix);
    return (size_t)(end - at) >= length && memcmp(at, prefix, length) == 0;
}

static const char *findText(const char *at, const char *end, const char *text)
{
    for (; at < end; at++)
        if (startsWith(at, end, text))
            return at;
    return end;
}

static bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Leading and trailing white space are layout, not part of a folder.
static void giveTrimmed(FolderSink sink, const char *text, size_t length)
{
    while (length && isSpace(text[0]))
        text++, length--;
    while (length && isSpace(text[length - 1]))
        length--;
    if (length)
        sink.take(sink.context, text, length);
}

// --- XML -----------------------------------------------------------------

static bool appendUtf8(char *out, size_t &used, unsigned codePoint)
{
    char bytes[4];
    size_t count;
    if (codePoint < 0x80) {
        bytes[0] = (char)codePoint;
        count = 1;
    } else if (codePoint < 0x800) {
        bytes[0] = (char)(0xC0 | codePoint >> 6);
        bytes[1] = (char)(0x80 | (codePoint & 0x3F));
        count = 2;
    } else if (codePoint < 0x10000) {
        bytes[0] = (char)(0xE0 | codePoint >> 12);
        bytes[1] = (char)(0x80 | (codePoint >> 6 & 0x3F));
        bytes[2] = (char)(0x80 | (codePoint & 0x3F));
        count = 3;
    } else {
        bytes[0] = (char)(0xF0 | codePoint >> 18);
        bytes[1] = (char)(0x80 | (codePoint >> 12 & 0x3F));
        bytes[2] = (char)(0x80 | (codePoint >> 6 & 0x3F));
        bytes[3] = (char)(0x80 | (codePoint & 0x3F));
        count = 4;
    }
    if (used + count > itemRoom)
        return false;
    memcpy(out + used, bytes, count);
    used += count;
    return true;
}

// A character reference's code point ("#65", "#x41"); 0 when it is none a
// folder name can hold, "&#0;" among them (XML refers to no NUL).
static unsigned characterReference(const char *at, const char *end)
{
    bool hex = at < end && (*at == 'x' || *at == 'X');
    if (hex)
        at++;
    unsigned value = 0;
    int digits = 0;
    for (; at < end; at++, digits++) {
        int digit = *at >= '0' && *at <= '9' ? *at - '0'
                    : hex && (*at | 0x20) >= 'a' && (*at | 0x20) <= 'f' ? (*at | 0x20) - 'a' + 10
                                                                         : -1;
        if (digit < 0 || digits > 7)
            return 0;
        value = value * (hex ? 16 : 10) + (unsigned)digit;
    }
    bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return digits && !surrogate && value <= 0x10FFFF ? value : 0;
}

// The element's text with its entities decoded; false for an entity not
// known, a NUL or a text too long to be a folder.
static bool decodeXmlText(const char *text, size_t length, char *out, size_t &used)
{
    static const struct {
        const char *name;
        char c;
    } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    used = 0;
    const char *end = text + length;
    for (const char *at = text; at < end;) {
        if (*at != '&') {
            // XML holds no NUL; one in an item would cut the folder's
            // text short where it is used (`C:\Windows` NUL `\..`).
            if (used == itemRoom || *at == 0)
                return false;
            out[used++] = *at++;
            continue;
        }
        const char *semicolon = (const char *)memchr(at, ';', (size_t)(end - at));
        if (!semicolon || semicolon - at > 12)
            return false;
        const char *name = at + 1;
        size_t nameLength = (size_t)(semicolon - name);
        unsigned codePoint = 0;
        if (nameLength && name[0] == '#')
            codePoint = characterReference(name + 1, semicolon);
        for (const auto &entity : named)
            if (strlen(entity.name) == nameLength && memcmp(entity.name, name, nameLength) == 0)
                codePoint = (unsigned char)entity.c;
        if (!codePoint || !appendUtf8(out, used, codePoint))
            return false;
        at = semicolon + 1;
    }
    return true;
}

static void giveXmlText(FolderSink sink, const char *text, const char *end)
{
    char decoded[itemRoom];
    size_t used;
    if (end > text && decodeXmlText(text, (size_t)(end - text), decoded, used))
        giveTrimmed(sink, decoded, used);
}

// One piece of markup that starts at '<'.
struct XmlTag {
    enum Kind { start, end, empty, other } kind;
    const char *name;  // local name, after any prefix
    size_t nameLength;
    const char *after;  // just past the markup; the text's end when unended
};

static XmlTag readTag(const char *at, const char *end)
{
    XmlTag tag = {XmlTag::other, at, 0, end};
    if (startsWith(at, end, "<!--")) {
        const char *close = findText(at + 4, end, "-->");
        tag.after = close == end ? end : close + 3;
        return tag;
    }
    if (startsWith(at, end, "<![CDATA[")) {
        const char *close = findText(at + 9, end, "]]>");
        tag.after = close == end ? end : close + 3;
        return tag;
    }
    const char *p = at + 1;
    bool closing = p < end && *p == '/';
    if (closing)
        p++;
    const char *name = p;
    while (p < end && !isSpace(*p) && *p != '/' && *p != '>')
        p++;
    const char *nameEnd = p;
    // Attribute values may hold '>' inside their quotes.
    char quote = 0;
    for (; p < end; p++) {
        if (quote) {
            if (*p == quote)
                quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '>') {
            break;
        }
    }
    if (p == end)
        return tag;
    tag.after = p + 1;
    if (name == nameEnd || *name == '?' || *name == '!')
        return tag;
    for (const char *c = name; c < nameEnd; c++)
        if (*c == ':')
            name = c + 1;
    tag.name = name;
    tag.nameLength = (size_t)(nameEnd - name);
    tag.kind = closing ? XmlTag::end : p[-1] == '/' ? XmlTag::empty : XmlTag::start;
    return tag;
}

static bool tagNamed(const XmlTag &tag, const char *name)
{
    return tag.nameLength == strlen(name) && memcmp(tag.name, name, tag.nameLength) == 0;
}

void readXmlItems(const char *text, size_t length, const char *element, FolderSink sink)
{
    const char *end = text + length;
    const char *at = text;
    // The first element of that name.
    XmlTag tag;
    for (;;) {
        at = (const char *)memchr(at, '<', (size_t)(end - at));
        if (!at)
            return;
        tag = readTag(at, end);
        if (tag.kind == XmlTag::empty && tagNamed(tag, element))
            return;
        if (tag.kind == XmlTag::start && tagNamed(tag, element))
            break;
        at = tag.after;
    }
    const char *content = tag.after;
    int depth = 0;               // 0: directly inside the element
    bool sawChild = false;       // the element holds elements
    bool ownTextPlain = true;    // no comment or CDATA in the element's own text
    bool childIsLeaf = false;    // the open child holds only text
    const char *childText = nullptr;
    for (at = content; at < end;) {
        const char *open = (const char *)memchr(at, '<', (size_t)(end - at));
        if (!open)
            return;
        tag = readTag(open, end);
        switch (tag.kind) {
        case XmlTag::start:
            if (depth == 0) {
                sawChild = true;
                childIsLeaf = true;
                childText = tag.after;
            } else {
                childIsLeaf = false;
            }
            depth++;
            break;
        case XmlTag::empty:
            sawChild = true;
            if (depth > 0)
                childIsLeaf = false;
            break;
        case XmlTag::end:
            if (depth == 0) {
                if (!sawChild && ownTextPlain)
                    giveXmlText(sink, content, open);
                return;
            }
            if (--depth == 0 && childIsLeaf)
                giveXmlText(sink, childText, open);
            break;
        case XmlTag::other:
            // A comment or CDATA inside an item: the item is not plain text.
            if (depth > 0)
                childIsLeaf = false;
            else
                ownTextPlain = false;
            break;
        }
        at = tag.after;
    }
}

// --- gimprc ----------------------------------------------------------------

// The quoted string that starts after the opening quote, unescaped as the
// editor escapes it; false when it is unended, holds a control character
// or is too long.
static bool readQuoted(const char *at, const char *end, char *out, size_t room, size_t &used)
{
    used = 0;
    while (at < end) {
        char c = *at++;
        if (c == '"')
            return true;
        if (c == '\\') {
            if (at == end)
                return false;
            c = *at++;
            if (c >= '0' && c <= '7') {
                int value = c - '0';
                for (int i = 0; i < 2 && at < end && *at >= '0' && *at <= '7'; i++)
                    value = value * 8 + (*at++ - '0');
                c = (char)value;
            } else if (c != '\\' && c != '"') {
                return false;  // \n, \t and the like: no folder holds them
            }
        }
        if ((unsigned char)c < 0x20 || used == room)
            return false;
        out[used++] = c;
    }
    return false;
}

void readGimprcSearchPath(const char *text, size_t length, const char *name, FolderSink sink)
{
    const char *end = text + length;
    size_t nameLength = strlen(name);
    for (const char *line = text; line < end;) {
        const char *lineEnd = (const char *)memchr(line, '\n', (size_t)(end - line));
        if (!lineEnd)
            lineEnd = end;
        const char *at = line;
        while (at < lineEnd && isSpace(*at))
            at++;
        if (at < lineEnd && *at == '(' && (size_t)(lineEnd - at - 1) > nameLength &&
            memcmp(at + 1, name, nameLength) == 0 && isSpace(at[1 + nameLength])) {
            at += 1 + nameLength;
            while (at < lineEnd && isSpace(*at))
                at++;
            char value[4 * itemRoom];
            size_t used;
            if (at < lineEnd && *at == '"' && readQuoted(at + 1, lineEnd, value, sizeof value, used)) {
                size_t start = 0;
                for (size_t i = 0; i <= used; i++)
                    if (i == used || value[i] == ';') {
                        giveTrimmed(sink, value + start, i - start);
                        start = i + 1;
                    }
            }
            return;
        }
        line = lineEnd + 1;
    }
}

void readSettingsText(SettingsFormat format, const char *text, size_t length, const char *name, FolderSink sink)
{
    if (format == SettingsFormat::xmlItems)
        readXmlItems(text, length, name, sink);
    else
        readGimprcSearchPath(text, length, name, sink);
}

// --- files -------------------------------------------------------------------

// A regular file opened for reading, when it holds at most `limit` bytes;
// its size in `size`.
static HANDLE openBoundedFile(const char *path, size_t limit, size_t &size)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    // Only a file on a disk has a size to go by: a device or a pipe reports
    // none and may never end.
    LARGE_INTEGER bytes;
    if (GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &bytes) && bytes.QuadPart >= 0 &&
        (unsigned long long)bytes.QuadPart <= limit) {
        size = (size_t)bytes.QuadPart;
        return file;
    }
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

// Exactly `size` bytes from the start of the file, which is closed.
static bool readAndClose(HANDLE file, char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        DWORD chunk = size - done < (1u << 20) ? (DWORD)(size - done) : 1u << 20, got = 0;
        if (!ReadFile(file, buffer + done, chunk, &got, nullptr) || got == 0)
            break;
        done += got;
    }
    CloseHandle(file);
    return done == size;
}

char *loadBoundedFile(const char *path, size_t limit, size_t &length)
{
    size_t size = 0;
    HANDLE file = openBoundedFile(path, limit, size);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    char *bytes = new char[size ? size : 1];
    if (!bytes) {
        CloseHandle(file);
        return nullptr;
    }
    if (!readAndClose(file, bytes, size)) {
        delete[] bytes;
        return nullptr;
    }
    length = size;
    return bytes;
}

long loadSettingsFile(const char *path, char *buffer)
{
    size_t size = 0;
    HANDLE file = openBoundedFile(path, settingsFileLimit, size);
    if (file == INVALID_HANDLE_VALUE || !readAndClose(file, buffer, size))
        return -1;
    long length = (long)size;
    const unsigned char *bytes = (const unsigned char *)buffer;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        memmove(buffer, buffer + 3, (size_t)(length - 3));
        return length - 3;
    }
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        int units = (length - 2) / 2;
        WCHAR *wide = new WCHAR[units ? units : 1];
        memcpy(wide, buffer + 2, (size_t)units * sizeof(WCHAR));
        int converted = units ? WideCharToMultiByte(CP_UTF8, 0, wide, units, buffer, settingsFileLimit, nullptr, nullptr) : 0;
        delete[] wide;
        return units && !converted ? -1 : converted;
    }
    return length;
}
