#include "preset_block.h"
#include "base/maker_identity.h"
#include "base/text_field.h"
#include <string.h>

// Tested in this order: the first marker found decides.
const PresetKind presetKinds[3] = {
    {"Sketches", "PresetsSketchesbin", "Pallidor", "Portrait", 64, 12},
    {"Bouquets", "PresetsBouquetsbin", "Lorvane", "Bouquet", 128, 16},
    {"Patterns", "PresetsPatternsbin", "Lorvane", "Patterns", 128, 12},
};

const PresetKind *findPresetKind(const char *normalizedName)
{
    for (const PresetKind &kind : presetKinds)
        if (strstr(normalizedName, kind.marker))
            return &kind;
    return nullptr;
}

bool presetKeyPath(char *field, size_t capacity, const char *makerRoot, const PresetKind &kind)
{
    return textCopy(field, capacity, makerRoot) && textAppendChar(field, capacity, '\\') &&
           textAppend(field, capacity, kind.product);
}

// Stem and the record number with at least two digits: Portrait01.
bool presetValueName(char *field, size_t capacity, const PresetKind &kind, int record)
{
    return textCopy(field, capacity, kind.stem) && textAppendNumber(field, capacity, (unsigned)record, 2);
}

static LONG writeValue(HKEY hive, const char *valueName, const char *subkey, const BYTE *data, DWORD size,
                       REGSAM view = 0)
{
    HKEY key = nullptr;
    DWORD disposition;
    LONG status = RegCreateKeyExA(hive, subkey, 0, (LPSTR) "", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | view,
                                  nullptr, &key, &disposition);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueExA(key, valueName, 0, REG_BINARY, data, size);
    RegCloseKey(key);
    return status;
}

// HKCU first, then HKLM; a failure in one hive does not keep the other from
// being written. The values in HKCU serve on their own, so only a record
// that neither hive took counts as a failure (HKCU's reason is returned).
LONG writeValueBothHives(const char *valueName, const char *subkey, const BYTE *data, DWORD size, bool bothViews)
{
    LONG user = writeValue(HKEY_CURRENT_USER, valueName, subkey, data, size);
    LONG machine;
    if (bothViews) {
        // Either view's success serves the products of its width.
        LONG view32 = writeValue(HKEY_LOCAL_MACHINE, valueName, subkey, data, size, KEY_WOW64_32KEY);
        LONG view64 = writeValue(HKEY_LOCAL_MACHINE, valueName, subkey, data, size, KEY_WOW64_64KEY);
        machine = view32 == ERROR_SUCCESS || view64 == ERROR_SUCCESS ? ERROR_SUCCESS : view32;
    } else {
        machine = writeValue(HKEY_LOCAL_MACHINE, valueName, subkey, data, size);
    }
    return (user == ERROR_SUCCESS || machine == ERROR_SUCCESS) ? ERROR_SUCCESS : user;
}

// Writes records 1 to n in order. A block shorter than its kind's records is
// not read past its end: none of it is written.
LONG installPresetBlock(const PresetKind &kind, const BYTE *bytes, DWORD size, bool bothViews)
{
    if (size < kind.recordSize * (DWORD)kind.records)
        return ERROR_INVALID_DATA;
    char subkey[200];
    if (!presetKeyPath(subkey, sizeof subkey, makerRegistryRoot, kind))
        return ERROR_INVALID_NAME;
    LONG failure = ERROR_SUCCESS;
    for (int n = 1; n <= kind.records; n++) {
        char valueName[20];
        presetValueName(valueName, sizeof valueName, kind, n);
        LONG status = writeValueBothHives(valueName, subkey, bytes + (n - 1) * kind.recordSize,
                                          kind.recordSize, bothViews);
        if (status != ERROR_SUCCESS && failure == ERROR_SUCCESS)
            failure = status;
    }
    return failure;
}
