#include "vendor_scan.h"
#include "candidate_list.h"
#include "host_footprint.h"
#include "path_text.h"
#include "registry_reader.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include <string.h>

bool KeyPathStack::push(char *keyPath, size_t capacity, const char *subkeyName, int &subkeyIndex)
{
    if (deepestLevel >= deepestUsable)
        return false;
    size_t length = textLength(keyPath, capacity);
    size_t bytes = length + 1 + strlen(subkeyName);
    if (bytes >= capacity)
        return false;
    // A text has no more UTF-16 units than bytes: only a longer one is
    // counted.
    if (bytes > keyPathLimit) {
        size_t units = wideLength(keyPath), nameUnits = wideLength(subkeyName);
        if (units == (size_t)-1 || nameUnits == (size_t)-1 || units + 1 + nameUnits > keyPathLimit)
            return false;
    }
    deepestLevel++;
    savedIndex[deepestLevel] = subkeyIndex;
    savedLength[deepestLevel] = (int)length;
    textAppendChar(keyPath, capacity, '\\');
    textAppend(keyPath, capacity, subkeyName);
    subkeyIndex = 0;
    return true;
}

int KeyPathStack::pop(char *keyPath, size_t capacity)
{
    if (deepestLevel < 0)
        return -1;
    textTruncate(keyPath, capacity, (size_t)savedLength[deepestLevel]);
    return savedIndex[deepestLevel--];
}

// Value names that point at a plug-in folder even under a key that does not.
static bool namesPluginFolder(const char *loweredName)
{
    static const char *const words[] = {"plug", "directory1", "directory2", "directory3"};
    for (const char *word : words)
        if (strstr(loweredName, word))
            return true;
    return false;
}

// The name of the product and version that the key path names below the
// vendor's key, which ends at `vendorEnd` (Software\Adobe\Photoshop\7.0\...
// gives "Photoshop 7.0"); false where it names no version.
static bool vendorKeyLabel(const char *keyPath, size_t vendorEnd, char *label, size_t capacity)
{
    if (keyPath[vendorEnd] != '\\')
        return false;
    const char *vendor = keyPath + vendorEnd;
    while (vendor > keyPath && vendor[-1] != '\\')
        vendor--;
    const char *product = keyPath + vendorEnd + 1;
    size_t productLength = strcspn(product, "\\");
    if (!productLength || product[productLength] != '\\')
        return false;
    const char *version = product + productLength + 1;
    size_t versionLength = strcspn(version, "\\");
    char versionKey[registryNameCapacity];
    if (!readsAsVersion(version, versionLength) || !textCopyPart(versionKey, sizeof versionKey, version, versionLength))
        return false;
    VersionYears years = productYears(vendor, (size_t)(keyPath + vendorEnd - vendor), product, productLength);
    return versionLabel(label, capacity, product, productLength, versionKey, years);
}

static void examineValue(const char *keyPath, size_t vendorEnd, char *valueName, char *data, size_t dataCapacity,
                         const char *pattern, int editorWidth, CandidateList &target)
{
    if (!data[0])
        return;
    stripLeadingNonLetters(data, dataCapacity);
    if (!isAbsoluteDrivePath(data))
        return;
    char loweredPath[pathFieldSize];
    textCopy(loweredPath, keyPath);
    lowerAscii(loweredPath);
    if (!strstr(loweredPath, pattern))
        return;
    if (!strstr(loweredPath, "plug") && !namesPluginFolder(lowerAscii(valueName)))
        return;
    // An installer of plug-ins names the product and version the key names.
    char label[hostLabelSize];
    HostProposal named = {label, false, machineUnknown, false};
    bool labelled = target.pluginWidths && vendorKeyLabel(keyPath, vendorEnd, label, sizeof label);
    target.add(data, dataCapacity, editorWidth, labelled ? &named : nullptr);
}

// Whether the lower-cased key path holds the pattern: under a key whose path
// does not, no value can be a plug-in folder, so its values are not read.
static bool keyPathHolds(const char *keyPath, const char *pattern)
{
    char loweredPath[pathFieldSize];
    textCopy(loweredPath, keyPath);
    return strstr(lowerAscii(loweredPath), pattern) != nullptr;
}

// One hive: a key's values, then each of its subkeys in turn, each subtree
// finished before the next sibling is started. Each key is opened once and
// held while its values and subkey names are read; the keys above it stay
// open until their subtrees are done. A key that cannot be opened is passed
// over like a key without values and subkeys. No key is opened through a
// link, the vendor key included: a view whose vendor key links to the other
// view's would report that view's folders with its own width. The folders
// found are those of editors of the given width (noWidth: not known).
static void scanHive(HKEY hive, REGSAM view, int editorWidth, char *keyPath, size_t capacity, const char *pattern,
                     CandidateList &target)
{
    KeyPathStack stack;
    const size_t vendorEnd = textLength(keyPath, capacity);
    // openKeys[0] is the vendor key, openKeys[n + 1] the key entered at
    // stack level n; null where a key could not be opened.
    HKEY openKeys[KeyPathStack::levelCount + 1];
    if (openKeyNotFollowingLinks(hive, keyPath, &openKeys[0], view) != ERROR_SUCCESS)
        return;
    char valueName[registryNameCapacity];
    char valueData[pathFieldSize];
    char subkeyName[registryNameCapacity] = "";
    int subkeyIndex = 0;
    for (;;) {
        HKEY key = openKeys[stack.deepestLevel + 1];
        // Ends at the last value; a value too long to read is passed over.
        bool readValues = key && keyPathHolds(keyPath, pattern);
        while (readValues) {
            LONG read = valueReader.readValueAt(key, valueName, sizeof valueName, valueData, pathCapacity());
            if (read == ERROR_SUCCESS)
                examineValue(keyPath, vendorEnd, valueName, valueData, pathCapacity(), pattern, editorWidth, target);
            else if (read != ERROR_MORE_DATA)
                break;
        }

        for (;;) {
            LONG read = key ? readSubkeyAt(key, subkeyName, sizeof subkeyName, subkeyIndex) : ERROR_NO_MORE_ITEMS;
            // A name with no room here is no end of the siblings: passed over.
            if (read == ERROR_MORE_DATA) {
                subkeyIndex++;
                continue;
            }
            if (read == ERROR_SUCCESS) {
                if (stack.push(keyPath, capacity, subkeyName, subkeyIndex)) {
                    HKEY &child = openKeys[stack.deepestLevel + 1];
                    if (openKeyNotFollowingLinks(key, subkeyName, &child, view) != ERROR_SUCCESS)
                        child = nullptr;
                    break;
                }
                // Too deep, or its path would not fit: passed over like a
                // key without values and subkeys.
                subkeyIndex++;
                continue;
            }
            if (key)
                RegCloseKey(key);
            int parentIndex = stack.pop(keyPath, capacity);
            if (parentIndex < 0)
                return;
            key = openKeys[stack.deepestLevel + 1];
            subkeyIndex = parentIndex + 1;
        }
    }
}

// HKEY_CURRENT_USER and HKEY_USERS are one for both views; HKEY_LOCAL_MACHINE
// holds what the editors of one width recorded in the view of that width.
struct ScanPass {
    HKEY hive;
    const char *prefix;
    bool machine;
};

static const ScanPass scanPasses[3] = {
    {HKEY_CURRENT_USER, "", false},
    {HKEY_LOCAL_MACHINE, "", true},
    {HKEY_USERS, ".default\\", false},
};

static void scanPass(const ScanPass &pass, const char *root, const char *vendor, const char *pattern,
                     const RegistryView &view, CandidateList &target)
{
    char keyPath[pathFieldSize];
    if (textCopy(keyPath, pass.prefix) && textAppend(keyPath, root) && textAppendChar(keyPath, '\\') &&
        textAppend(keyPath, vendor))
        scanHive(pass.hive, pass.machine ? view.flag : 0, pass.machine ? view.width : noWidth, keyPath,
                 sizeof keyPath, pattern, target);
}

void scanVendorKey(const char *root, const char *vendor, const char *pattern, CandidateList &target)
{
    for (const ScanPass &pass : scanPasses)
        scanPass(pass, root, vendor, pattern, ownRegistryView(), target);
}

void scanVendorMachineKey(const char *root, const char *vendor, const char *pattern, const RegistryView &view,
                          CandidateList &target)
{
    scanPass(scanPasses[1], root, vendor, pattern, view, target);
}
