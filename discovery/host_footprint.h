// Where today's hosts of filter plug-ins keep their plug-in folders when
// the vendor keys do not tell: one row per place. Adding a host is adding
// its rows to the table.
#pragma once
#include "settings_list.h"
#include <windows.h>
#include <stddef.h>

// The folders a row's place is relative to.
enum class HostBase {
    registry,        // a registry value holds the folder
    appData,         // the user's roaming application data
    documents,       // the user's documents
    profile,         // the user's profile folder
    commonFiles64,   // the 64-bit programs' Common Files
};

enum class HostPlace {
    value,         // the folder is the registry value (REG_SZ or REG_EXPAND_SZ)
    folder,        // the folder `path` below the base
    settingsFile,  // a settings file `path` below the base lists folders
};

// Hosts whose versions are known by year: the first version key of a year
// name, how many version steps make a year, and that first year. A key
// below the first version is labelled with the host's name alone.
struct VersionYears {
    int firstVersion;
    int versionsPerYear;
    int firstYear;
};

struct HostFootprint {
    const char *host;  // the chooser's label
    int width;         // of the plug-ins the host loads; noWidth: not known, or either
    HostBase base;
    HostPlace place;
    HKEY hive;         // registry rows: the hive,
    REGSAM view;       // the view (0: the installer's own),
    const char *path;  // the key path (a "*" part stands for every subkey), or the path below the base
    const char *item;  // the value name, or the settings file's element or entry
    const char *tail;  // appended to the folder found ("" for none)
    SettingsFormat format;
    // Offered even when the folder (with its tail) does not exist yet, as
    // long as the host's own folder (`path` below the base) does: the
    // host's default plug-in folder, made on install.
    bool offeredMissing;
    VersionYears years;  // labels from the first "*" key; zeros: none
    // The folder of every version of the host: its label is the host's
    // name, and the chooser adds the words for it in the user's language.
    bool allVersions = false;
};

extern const HostFootprint hostFootprints[];
extern const size_t hostFootprintCount;

// The label of a host's folder found under the version key `versionKey`
// (null when the row has no "*"): "Photoshop 2025" for the key "190.0".
// False when it does not fit.
bool hostLabel(char *field, size_t capacity, const HostFootprint &row, const char *versionKey);
