#include "folder_discovery.h"
#include "application_probe.h"
#include "candidate_list.h"
#include "host_discovery.h"
#include "host_footprint.h"
#include "painter_settings.h"
#include "path_text.h"
#include "vendor_scan.h"
#include "base/image_width.h"
#include "base/maker_identity.h"

struct VendorKey {
    const char *vendor;
    const char *pattern;  // what the key path must contain; empty: any
};

// The maker's own key first, then the editors' vendors.
static const VendorKey vendorKeys[5] = {
    {makerName, ""},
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

// A probe of the machine's registrations reads the given view and proposes
// folders of editors of its width; the classes' open commands are one for
// both views and say nothing of the width.
static void runProbe(const ApplicationProbe &probe, const RegistryView &view, CandidateList &list, char *scratch,
                     size_t capacity)
{
    bool machine = probe.hive == HKEY_LOCAL_MACHINE;
    if (!probeRegisteredApplication(probe.hive, probe.keyPath, probe.subkey, scratch, capacity,
                                    machine ? view.flag : 0) ||
        !joinPath(scratch, capacity, probe.tail, nullptr))
        return;
    if (probe.readsSettingsFile)
        readPainterSettings(scratch, list);
    else
        list.add(scratch, capacity, machine ? view.width : noWidth);
}

void discoverPluginFolders(CandidateList &list, char *scratch, size_t capacity, unsigned pluginWidths,
                           unsigned short nativeMachine)
{
    list.pluginWidths = pluginWidths;
    list.nativeMachine = nativeMachine;
    for (const VendorKey &key : vendorKeys)
        scanVendorKey("software", key.vendor, key.pattern, list);

    // A program folder without the named subfolder is still proposed: the
    // admission trims a missing folder back to its parent.
    for (const ApplicationProbe &probe : applicationProbes)
        runProbe(probe, ownRegistryView(), list, scratch, capacity);

    // The editors of the other width record their folders in the other
    // view; they are worth finding only for a plug-in they can load.
    RegistryView other = otherRegistryView();
    if (other.width != noWidth && (pluginWidths & folderImages(nativeMachine, other.width, 0))) {
        for (const VendorKey &key : vendorKeys)
            scanVendorMachineKey("software", key.vendor, key.pattern, other, list);
        for (const ApplicationProbe &probe : applicationProbes)
            if (probe.hive == HKEY_LOCAL_MACHINE)
                runProbe(probe, other, list, scratch, capacity);
    }

    // Today's hosts, and the names of the hosts of folders already found,
    // for a payload with a plug-in image: an installer of textures alone
    // lists what it always did.
    if (pluginWidths)
        discoverHostFolders(list, hostFootprints, hostFootprintCount);
}
