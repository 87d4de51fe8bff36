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
    commonFiles64,   // the 64-bit programs' Common Files
};

enum class HostPlace {
    value,         // the folder is the registry value (REG_SZ or REG_EXPAND_SZ)
    folder,        // the folder `path` below the base
    settingsFile,  // a settings file `path` below the base lists folders
};

// Hosts whose versions are known by year: the first version key of a year
// name, how many version steps make a year, and that first year; and the
// earliest key the same rule names (Photoshop's keys were ten a year from
// 60.0, 2012, long before the year was in the product's name). A key below
// that names the version it is ("Photoshop 7.0").
struct VersionYears {
    int firstVersion;
    int versionsPerYear;
    int firstYear;
    int earliestVersion;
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
};

extern const HostFootprint hostFootprints[];
extern const size_t hostFootprintCount;

// The years a row gives to the version keys of a vendor's product: those of
// the registry row whose key path is Software\<vendor>\<product>\* (any
// case); none when no row walks that product's version keys.
VersionYears productYears(const char *vendor, size_t vendorLength, const char *product, size_t productLength);

// Whether a registry key's name is a version: digits, with dotted parts
// ("7.0", "9", "2.10").
bool readsAsVersion(const char *key, size_t length);

// The label of a product's folder found under the version key:
// - a key that reads as a year (1990 to 2100: "2023", "2023.0") is that
//   year: "PaintShop Pro 2023";
// - a key from the product's first year's on names its year by the
//   product's rule: "Photoshop 2026" for 200.0;
// - another version is named as it stands: "Photoshop 7.0";
// - a key that is no version, a number too long for one, a year outside
//   1990 to 2100 by the rule, or a number from 1990 on that is no year
//   gives the product's name alone.
// False when the label does not fit.
bool versionLabel(char *field, size_t capacity, const char *product, size_t productLength, const char *versionKey,
                  const VersionYears &years);

// The label of a host's folder found under the version key `versionKey`
// (null when the row has no "*"): "Photoshop 2025" for the key "190.0".
// False when it does not fit.
bool hostLabel(char *field, size_t capacity, const HostFootprint &row, const char *versionKey);
