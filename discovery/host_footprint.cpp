#include "host_footprint.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include <string.h>

static const HKEY noHive = nullptr;
static const VersionYears noYears = {0, 0, 0, 0};
static const SettingsFormat xml = SettingsFormat::xmlItems;

// The 64-bit hosts' machine-wide records are in the 64-bit view, which the
// 32-bit installer reads with KEY_WOW64_64KEY. Records for the user are one
// for both views.
const HostFootprint hostFootprints[] = {
    // Photoshop 2020 (key 140.0) and later, one key of ten a year: 200.0 is
    // 2026, 210.0 2027; and so back to CS6 (60.0, 2012).
    {"Photoshop", width64, HostBase::registry, HostPlace::value, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
     "SOFTWARE\\Adobe\\Photoshop\\*", "PluginPath", "", xml, false, {140, 10, 2020, 60}},
    // Photoshop Elements 2018 (key 16.0) and later.
    {"Photoshop Elements", width64, HostBase::registry, HostPlace::value, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
     "SOFTWARE\\Adobe\\Photoshop Elements\\*", "PluginPath", "", xml, false, {16, 1, 2018, 16}},
    // Adobe's folder for the plug-ins of every Photoshop version.
    {"Photoshop, all versions", width64, HostBase::commonFiles64, HostPlace::folder, noHive, 0,
     "Adobe\\Plug-Ins\\CC", "", "", xml, false, noYears},
    // Paint.NET's effects folder, which its filter host searches with its
    // subfolders, and the host's own list of further folders.
    {"Paint.NET", width64, HostBase::registry, HostPlace::value, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
     "SOFTWARE\\Paint.NET", "TARGETDIR", "Effects", xml, false, noYears},
    {"Paint.NET", width64, HostBase::documents, HostPlace::settingsFile, noHive, 0,
     "paint.net User Files\\PSFilterPdn.xml", "SearchDirectories", "", xml, false, noYears},
    // Affinity (3) and Affinity Photo 2 and 1, each in its own folder of
    // the user's roaming data: the default plug-in folder of an installed
    // one, and the search folders of its preferences.
    {"Affinity", width64, HostBase::appData, HostPlace::folder, noHive, 0, "Affinity\\Affinity\\3.0", "",
     "Plugins", xml, true, noYears},
    {"Affinity", width64, HostBase::appData, HostPlace::settingsFile, noHive, 0,
     "Affinity\\Affinity\\3.0\\Settings\\PhotoshopPluginsPreferences.xml", "Directories", "", xml, false, noYears},
    {"Affinity Photo 2", width64, HostBase::appData, HostPlace::folder, noHive, 0, "Affinity\\Photo\\2.0", "",
     "Plugins", xml, true, noYears},
    {"Affinity Photo 2", width64, HostBase::appData, HostPlace::settingsFile, noHive, 0,
     "Affinity\\Photo\\2.0\\Settings\\PhotoshopPluginsPreferences.xml", "Directories", "", xml, false, noYears},
    {"Affinity Photo", width64, HostBase::appData, HostPlace::folder, noHive, 0, "Affinity\\Photo\\1.0", "",
     "Plugins", xml, true, noYears},
    {"Affinity Photo", width64, HostBase::appData, HostPlace::settingsFile, noHive, 0,
     "Affinity\\Photo\\1.0\\Settings\\PhotoshopPluginsPreferences.xml", "Directories", "", xml, false, noYears},
    // PaintShop Pro 2020 (key 22) and later; the folders may be stored to
    // be expanded. Its 32- and 64-bit editions share the user's keys.
    {"PaintShop Pro", noWidth, HostBase::registry, HostPlace::value, HKEY_CURRENT_USER, 0,
     "Software\\Corel\\PaintShop Pro\\*\\FileLocations\\PlugIns\\*", "Dir", "", xml, false, {22, 1, 2020, 22}},
    // GIMP 2.10's bridge to filter plug-ins keeps its search path in gimprc.
    {"GIMP", noWidth, HostBase::appData, HostPlace::settingsFile, noHive, 0, "GIMP\\2.10\\gimprc", "pspi-path", "",
     SettingsFormat::gimprcSearchPath, false, noYears},
    {"PhotoLine", noWidth, HostBase::registry, HostPlace::value, HKEY_CURRENT_USER, 0,
     "Software\\Computerinsel\\PhotoLine\\Settings", "PlugInPathNew1", "", xml, false, noYears},
};

const size_t hostFootprintCount = sizeof hostFootprints / sizeof hostFootprints[0];

// The years a label can name; a number from the first on that is none of
// them names no version either.
enum { firstLabelYear = 1990, lastLabelYear = 2100 };
// A version's leading number has at most this many digits (it fits 32
// bits); a longer one is no version.
enum { versionDigitsRead = 9 };

// The part of a key path at `index` ("\" separated), or false.
static bool keyPathPart(const char *path, int index, const char *&part, size_t &length)
{
    part = path;
    for (int i = 0; i < index; i++) {
        part = strchr(part, '\\');
        if (!part)
            return false;
        part++;
    }
    length = strcspn(part, "\\");
    return true;
}

VersionYears productYears(const char *vendor, size_t vendorLength, const char *product, size_t productLength)
{
    for (size_t i = 0; i < hostFootprintCount; i++) {
        const HostFootprint &row = hostFootprints[i];
        const char *rowVendor, *rowProduct, *versions;
        size_t rowVendorLength, rowProductLength, versionsLength;
        if (row.base == HostBase::registry && row.years.versionsPerYear &&
            keyPathPart(row.path, 1, rowVendor, rowVendorLength) &&
            keyPathPart(row.path, 2, rowProduct, rowProductLength) &&
            keyPathPart(row.path, 3, versions, versionsLength) && versionsLength == 1 && versions[0] == '*' &&
            sameNameIgnoringCase(rowVendor, rowVendorLength, vendor, vendorLength) &&
            sameNameIgnoringCase(rowProduct, rowProductLength, product, productLength))
            return row.years;
    }
    return noYears;
}

bool readsAsVersion(const char *key, size_t length)
{
    if (!length || key[0] < '0' || key[0] > '9' || key[length - 1] == '.')
        return false;
    for (size_t i = 1; i < length; i++)
        if (key[i] == '.' ? key[i - 1] == '.' : key[i] < '0' || key[i] > '9')
            return false;
    return true;
}

bool versionLabel(char *field, size_t capacity, const char *product, size_t productLength, const char *versionKey,
                  const VersionYears &years)
{
    if (!textCopyPart(field, capacity, product, productLength))
        return false;
    size_t keyLength = strlen(versionKey);
    if (!readsAsVersion(versionKey, keyLength))
        return true;
    // The leading number: "190.0" is 190.
    unsigned number = 0;
    size_t digits = 0;
    for (; digits < keyLength && versionKey[digits] != '.'; digits++) {
        if (digits == versionDigitsRead)
            return true;
        number = number * 10 + (unsigned)(versionKey[digits] - '0');
    }
    unsigned year;
    if (digits == 4 && number >= firstLabelYear && number <= lastLabelYear)
        year = number;
    else if (years.versionsPerYear && number >= (unsigned)years.earliestVersion) {
        // Whole years from the first year's key, counted down too.
        long steps = (long)number - years.firstVersion, per = years.versionsPerYear;
        long whole = steps >= 0 ? steps / per : -((-steps + per - 1) / per);
        year = (unsigned)(years.firstYear + whole);
    }
    else if (number < firstLabelYear)
        return textAppendChar(field, capacity, ' ') && textAppend(field, capacity, versionKey);
    else
        return true;
    if (year > lastLabelYear)
        return true;
    return textAppendChar(field, capacity, ' ') && textAppendNumber(field, capacity, year, 4);
}

bool hostLabel(char *field, size_t capacity, const HostFootprint &row, const char *versionKey)
{
    if (!versionKey)
        return textCopy(field, capacity, row.host);
    return versionLabel(field, capacity, row.host, strlen(row.host), versionKey, row.years);
}
