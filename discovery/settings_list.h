// Folder lists in editors' own settings files. Each reader takes the file's
// text (UTF-8, not necessarily ended) and hands every folder it finds, as
// UTF-8, to a sink; it never reads past the text and always moves forward,
// so a malformed or hostile file gives what it holds that is well formed,
// or nothing.
#pragma once
#include <stddef.h>

// Receives one folder text; `length` bytes, not ended.
struct FolderSink {
    void (*take)(void *context, const char *text, size_t length);
    void *context;
};

enum class SettingsFormat {
    // The element's items: the text of each element directly inside the
    // first element of that name (any namespace prefix), or its own text
    // when it holds no element. Entities are decoded.
    xmlItems,
    // A gimprc line `(name "folder;folder")`: the quoted text unescaped,
    // split at each ';'.
    gimprcSearchPath,
};

// The largest settings file read; a larger one gives no folder.
enum { settingsFileLimit = 256 * 1024 };

void readXmlItems(const char *text, size_t length, const char *element, FolderSink sink);
void readGimprcSearchPath(const char *text, size_t length, const char *name, FolderSink sink);
void readSettingsText(SettingsFormat format, const char *text, size_t length, const char *name, FolderSink sink);

// The whole of a regular file (ANSI path) of at most `limit` bytes, in a
// buffer of its own (release it with delete[]), its length in `length`.
// Null when the file is missing or unreadable, larger than the limit, or
// no regular file: a device (under Wine a link to /dev/zero is one), a
// pipe or a folder is never read. At most the size the file had when
// opened is read, so a file that grows or lies about its size cannot hold
// the reader.
char *loadBoundedFile(const char *path, size_t limit, size_t &length);

// The whole file (ANSI path) as UTF-8 in `buffer`, which must hold
// settingsFileLimit bytes: a UTF-8 byte-order mark is dropped and UTF-16
// (with its mark) converted. Returns the length, or -1 when the file is
// missing, unreadable, larger than the limit, no regular file or not text
// of those codings.
long loadSettingsFile(const char *path, char *buffer);
