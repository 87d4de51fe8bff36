#include "folder_discovery.h"
#include "application_probe.h"
#include "candidate_list.h"
#include "painter_settings.h"
#include "path_text.h"
#include "vendor_scan.h"

struct VendorKey {
    const char *vendor;
    const char *pattern;  // what the key path must contain; empty: any
};

// The maker's own key first, then the editors' vendors.
static const VendorKey vendorKeys[5] = {
    {"tarnwick", ""},
    {"adobe", "photoshop"},
    {"corel", "paint"},
    {"jasc", "paint"},
    {"xara", "xarax"},
};

struct ApplicationProbe {
    HKEY hive;
    const char *keyPath;
    const char *subkey;
    const char *tail;        // appended to the program's folder
    bool readsSettingsFile;  // the tail names Painter's settings file
};

static const ApplicationProbe applicationProbes[3] = {
    {HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "fireworks.exe", "plug-ins",
     false},
    {HKEY_CLASSES_ROOT, "PI3.Image", "shell\\open\\command", "plugin", false},
    {HKEY_CLASSES_ROOT, "PainterFile", "shell\\open\\command", "painter.set", true},
};

void discoverPluginFolders(CandidateList &list, char *scratch, size_t capacity)
{
    for (const VendorKey &key : vendorKeys)
        scanVendorKey("software", key.vendor, key.pattern, list);

    // A program folder without the named subfolder is still proposed: the
    // admission trims a missing folder back to its parent.
    for (const ApplicationProbe &probe : applicationProbes) {
        if (!probeRegisteredApplication(probe.hive, probe.keyPath, probe.subkey, scratch, capacity) ||
            !joinPath(scratch, capacity, probe.tail, nullptr))
            continue;
        if (probe.readsSettingsFile)
            readPainterSettings(scratch, list);
        else
            list.add(scratch, capacity);
    }
}
