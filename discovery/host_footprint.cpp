#include "host_footprint.h"
#include "base/image_width.h"
#include "base/text_field.h"

static const HKEY noHive = nullptr;
static const VersionYears noYears = {0, 0, 0};
static const SettingsFormat xml = SettingsFormat::xmlItems;

// The 64-bit hosts' machine-wide records are in the 64-bit view, which the
// 32-bit installer reads with KEY_WOW64_64KEY. Records for the user are one
// for both views.
const HostFootprint hostFootprints[] = {
    // Photoshop 2020 (key 140.0) and later, one key a year.
    {"Photoshop", width64, HostBase::registry, HostPlace::value, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
     "SOFTWARE\\Adobe\\Photoshop\\*", "PluginPath", "", xml, false, {140, 10, 2020}},
    // Photoshop Elements 2018 (key 16.0) and later.
    {"Photoshop Elements", width64, HostBase::registry, HostPlace::value, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
     "SOFTWARE\\Adobe\\Photoshop Elements\\*", "PluginPath", "", xml, false, {16, 1, 2018}},
    // Adobe's folder for the plug-ins of every Photoshop version.
    {"Photoshop", width64, HostBase::commonFiles64, HostPlace::folder, noHive, 0,
     "Adobe\\Plug-Ins\\CC", "", "", xml, false, noYears, true},
    // Paint.NET's effects folder, which its filter host searches with its
    // subfolders, and the host's own list of further folders.
    {"Paint.NET", width64, HostBase::registry, HostPlace::value, HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY,
     "SOFTWARE\\Paint.NET", "TARGETDIR", "Effects", xml, false, noYears},
    {"Paint.NET", width64, HostBase::documents, HostPlace::settingsFile, noHive, 0,
     "paint.net User Files\\PSFilterPdn.xml", "SearchDirectories", "", xml, false, noYears},
    // Affinity (3) and Affinity Photo 2 and 1: the default plug-in folder
    // of an installed one, and the search folders of its preferences.
    {"Affinity", width64, HostBase::profile, HostPlace::folder, noHive, 0, ".affinity\\Affinity\\3.0", "",
     "Plugins", xml, true, noYears},
    {"Affinity", width64, HostBase::profile, HostPlace::settingsFile, noHive, 0,
     ".affinity\\Affinity\\3.0\\Settings\\PhotoshopPluginsPreferences.xml", "Directories", "", xml, false, noYears},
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
     "Software\\Corel\\PaintShop Pro\\*\\FileLocations\\PlugIns\\*", "Dir", "", xml, false, {22, 1, 2020}},
    // GIMP 2.10's bridge to filter plug-ins keeps its search path in gimprc.
    {"GIMP", noWidth, HostBase::appData, HostPlace::settingsFile, noHive, 0, "GIMP\\2.10\\gimprc", "pspi-path", "",
     SettingsFormat::gimprcSearchPath, false, noYears},
    {"PhotoLine", noWidth, HostBase::registry, HostPlace::value, HKEY_CURRENT_USER, 0,
     "Software\\Computerinsel\\PhotoLine\\Settings", "PlugInPathNew1", "", xml, false, noYears},
};

const size_t hostFootprintCount = sizeof hostFootprints / sizeof hostFootprints[0];

bool hostLabel(char *field, size_t capacity, const HostFootprint &row, const char *versionKey)
{
    if (!textCopy(field, capacity, row.host))
        return false;
    if (!versionKey || !row.years.versionsPerYear)
        return true;
    // The key's leading number: "190.0" is 190.
    unsigned version = 0;
    int digits = 0;
    for (; versionKey[digits] >= '0' && versionKey[digits] <= '9' && digits < 6; digits++)
        version = version * 10 + (unsigned)(versionKey[digits] - '0');
    if (!digits || version < (unsigned)row.years.firstVersion)
        return true;
    unsigned year = (unsigned)row.years.firstYear + (version - (unsigned)row.years.firstVersion) /
                                                       (unsigned)row.years.versionsPerYear;
    return textAppendChar(field, capacity, ' ') && textAppendNumber(field, capacity, year, 4);
}
