// Reads of single registry values and subkey names: either from a key that
// the caller holds open, or by the key's full path from the hive, which
// opens the key and closes it again before returning. `view` is added to
// the access asked for: 0 reads the installer's own registry view,
// KEY_WOW64_64KEY or KEY_WOW64_32KEY the view of that width.
#pragma once
#include <windows.h>
#include <stddef.h>

// What a read may take from the registry: a name of 255 characters with its
// NUL, in room for three bytes a character (under UTF-8 a character of a
// name takes up to three; under a double-byte code page up to two), and
// data of 256 characters (as many bytes under a single-byte code page; under
// UTF-8 up to 768 and the NUL the system adds, its own NUL not counted).
// Names and data are measured in characters (UTF-16 units), as Windows
// measures them: a name of more than 255 reads as ERROR_MORE_DATA however
// few bytes it takes, and so does longer data. The data fields given are
// larger (pathCapacity()), so data that fills its room without a NUL is
// still ended inside the field.
enum {
    registryPathSize = 400,  // a key path the tables and the product's entry name: 399 characters and the NUL
    registryNameLimit = 255,
    registryNameCapacity = 3 * registryNameLimit + 1,
    registryDataCapacity = 256,
    utf8DataCapacity = 3 * registryDataCapacity + 1,
};

// A registry view and the width of the programs whose records it holds.
struct RegistryView {
    REGSAM flag;  // 0: the installer's own view
    int width;
};

// The installer's own view. The other one: KEY_WOW64_32KEY for the 64-bit
// installer; KEY_WOW64_64KEY for the 32-bit one on 64-bit Windows, and none
// (flag and width 0) on 32-bit Windows, which has no other view.
RegistryView ownRegistryView();
RegistryView otherRegistryView();

// The named value (empty name: the default value) as a string. 0 on
// success; a value that is not REG_SZ reads as an empty text, and one that
// the code page does not carry unchanged as "?". On failure the text is
// emptied and the status of the open or the read is returned.
LONG readRegistryString(HKEY hive, const char *keyPath, const char *valueName, char *text, size_t capacity,
                        REGSAM view = 0);

// Whether the ANSI text is exactly the wide text (up to its first NUL, at
// most wideChars) once converted back from the process's code page.
bool carriedByCodePage(const char *text, const WCHAR *wide, size_t wideChars);

// Opens a key for a walk. A symbolic link is opened as itself and not
// followed: it shows as a key without subkeys whose one value is of type
// REG_LINK, so a link back up the tree cannot make a walk go round.
LONG openKeyNotFollowingLinks(HKEY parent, const char *subkey, HKEY *key, REGSAM view = 0);

// The name of the subkey at `index`; 0 on success, ERROR_MORE_DATA for a
// name too long to read (the next index may still hold one).
LONG readSubkeyAt(HKEY hive, const char *keyPath, char *name, size_t capacity, int index, REGSAM view = 0);
LONG readSubkeyAt(HKEY key, char *name, size_t capacity, int index);

// Reads a key's values one after the other: each successful read moves on
// to the next value, and so does one of a value too long to read (its name
// or its data), which says ERROR_MORE_DATA: that value is passed over, not
// the end of the key's values. Any other failure (no more values, no key)
// starts over at the first. String data that the code page does not carry
// unchanged reads as "?".
struct ValueReader {
    int valueIndex;

    LONG readValueAt(HKEY hive, const char *keyPath, char *name, size_t nameCapacity, char *data,
                     size_t dataCapacity, REGSAM view = 0);
    // The same on a key held open, so a key's values cost one open.
    LONG readValueAt(HKEY key, char *name, size_t nameCapacity, char *data, size_t dataCapacity);
};

extern ValueReader valueReader;
