#pragma once
#include <windows.h>

// Preset blocks for two of the maker's other products travel in the payload
// and become binary registry values, one per fixed-size record.
struct PresetKind {
    const char *word;    // the kind's own word, as its marker holds it: "Sketches"
    const char *marker;  // in the normalised resource name
    const char *product;  // its key under the maker's root, in HKCU and HKLM
    const char *stem;    // value name before the record number
    DWORD recordSize;
    int records;
};

extern const PresetKind presetKinds[3];

const PresetKind *findPresetKind(const char *normalizedName);
// The kind's key: the maker's root, then the product ("Software\Tarnwick\Pallidor").
bool presetKeyPath(char *field, size_t capacity, const char *makerRoot, const PresetKind &kind);
bool presetValueName(char *field, size_t capacity, const PresetKind &kind, int record);
// `bothViews`: HKLM in the 32- and the 64-bit registry view (on a 64-bit
// Windows), so that the maker's other products find the values whatever
// their width; else in this process's view alone.
LONG writeValueBothHives(const char *valueName, const char *subkey, const BYTE *data, DWORD size,
                         bool bothViews = false);
LONG installPresetBlock(const PresetKind &kind, const BYTE *bytes, DWORD size, bool bothViews = false);
