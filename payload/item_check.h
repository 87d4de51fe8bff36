#pragma once
#include <windows.h>

// What the bytes an item installs must be, as the build recorded them beside
// the item (a resource of the item's name, PAYLOAD_CHECK_TYPE): their CRC-32
// and their number. A download damaged in one bit, or a stream that the
// decoder takes although it is not the one packed, fails it.
struct ItemCheck {
    unsigned long crc;
    unsigned long long size;
};

// The check's text: 8 hex digits (either case), one space, the size in
// decimal digits, nothing after. False for any other text.
bool parseItemCheck(const char *text, size_t length, ItemCheck &check);

// The check the module holds for the item; false when it has none that
// parses (the installer is damaged: nothing of the item is installed).
bool findItemCheck(HMODULE module, const char *resourceName, ItemCheck &check);
