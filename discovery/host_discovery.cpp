#include "host_discovery.h"
#include "candidate_list.h"
#include "host_executable.h"
#include "host_footprint.h"
#include "path_text.h"
#include "registry_reader.h"
#include "settings_list.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include <windows.h>
#include <shlobj.h>
#include <string.h>
#include <wchar.h>

// A "*" key is walked through at most this many subkeys: a version key
// holds a handful, a hostile one may hold thousands.
enum { subkeysWalked = 64 };

static bool isFolder(const char *path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder a row's path is relative to, as ANSI text.
static bool baseFolder(HostBase base, char *folder, size_t capacity)
{
    WCHAR wide[MAX_PATH] = L"";
    bool found = false;
    switch (base) {
    case HostBase::appData:
        found = SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, wide) == S_OK;
        break;
    case HostBase::documents:
        found = SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, wide) == S_OK;
        break;
    case HostBase::commonFiles64: {
        // A 32-bit process is shown the 32-bit Common Files under the usual
        // names; the 64-bit one is given by this variable alone, which
        // 32-bit Windows does not set.
        DWORD length = GetEnvironmentVariableW(L"CommonProgramW6432", wide, MAX_PATH);
        found = length > 0 && length < MAX_PATH;
        if (!found && ownWidth() == width64)
            found = SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, SHGFP_TYPE_CURRENT, wide) == S_OK;
        break;
    }
    case HostBase::registry:
        break;
    }
    return found && ansiPathFromWide(folder, capacity, wide);
}

// The folder (with the row's tail) to the admission, when it exists or the
// row offers it missing.
static void offerFolder(CandidateList &list, const HostFootprint &row, char *folder, size_t capacity,
                        const char *label, unsigned short machine)
{
    if (row.tail[0] && !joinPath(folder, capacity, row.tail, nullptr))
        return;
    HostProposal host = {label, !isFolder(folder), machine, true, row.allVersions};
    if (!host.missing || row.offeredMissing)
        list.add(folder, capacity, row.width, &host);
}

// The machine of the row's host's executable, looked for on ARM64 alone
// (`key`: the one the row's folder was read from, or none).
static unsigned short hostMachine(const CandidateList &list, const HostFootprint &row, HKEY key)
{
    return list.nativeMachine == machineArm64 ? hostExecutableMachine(row.host, key) : machineUnknown;
}

// --- registry rows ----------------------------------------------------------

struct KeyWalk {
    CandidateList &list;
    const HostFootprint &row;
    WCHAR valueName[64];
};

// The value as a folder: REG_SZ as it is, REG_EXPAND_SZ with its variables
// expanded. Longer than a path can be, or of another type: none.
static bool readFolderValue(HKEY key, const WCHAR *valueName, WCHAR *folder)
{
    WCHAR data[MAX_PATH + 1];
    DWORD type = 0, size = sizeof data - sizeof(WCHAR);
    if (RegQueryValueExW(key, valueName, nullptr, &type, (BYTE *)data, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    data[size / sizeof(WCHAR)] = 0;
    if (type == REG_SZ) {
        lstrcpynW(folder, data, MAX_PATH);
        return true;
    }
    DWORD needed = ExpandEnvironmentStringsW(data, folder, MAX_PATH);
    return needed > 0 && needed <= MAX_PATH;
}

static void offerValue(KeyWalk &walk, HKEY key, const char *versionKey)
{
    WCHAR wide[MAX_PATH];
    char folder[pathFieldSize];
    char label[hostLabelSize];
    if (readFolderValue(key, walk.valueName, wide) && ansiPathFromWide(folder, sizeof folder, wide) &&
        hostLabel(label, sizeof label, walk.row, versionKey))
        offerFolder(walk.list, walk.row, folder, sizeof folder, label, hostMachine(walk.list, walk.row, key));
}

// A key below `parent`, opened without following a link. A link opened so
// is the link key itself, holding nothing but its target's name; it is
// taken for no key at all, so a link in a row's path leads nowhere, neither
// into the other registry view nor into another hive.
static bool openKeyNotLink(HKEY parent, const WCHAR *name, REGSAM access, HKEY &key)
{
    if (RegOpenKeyExW(parent, name, REG_OPTION_OPEN_LINK, access, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
        type == REG_LINK) {
        RegCloseKey(key);
        return false;
    }
    return true;
}

// Below the open key, the rest of the row's key path: its first part is
// entered (each subkey for "*"), and the value read at the end. The first
// "*" subkey's name is the version the label is made from.
static void walkKeys(KeyWalk &walk, HKEY key, const WCHAR *rest, const char *versionKey)
{
    if (!rest[0]) {
        offerValue(walk, key, versionKey);
        return;
    }
    WCHAR part[registryNameCapacity];
    int length = 0;
    while (rest[length] && rest[length] != L'\\' && length < registryNameCapacity - 1)
        part[length] = rest[length], length++;
    part[length] = 0;
    const WCHAR *next = rest + length + (rest[length] == L'\\' ? 1 : 0);
    REGSAM access = KEY_READ | walk.row.view;

    if (wcscmp(part, L"*") != 0) {
        HKEY child;
        if (!openKeyNotLink(key, part, access, child))
            return;
        walkKeys(walk, child, next, versionKey);
        RegCloseKey(child);
        return;
    }
    for (DWORD index = 0; index < subkeysWalked; index++) {
        WCHAR name[256];
        DWORD nameLength = 256;
        LONG read = RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr);
        if (read == ERROR_NO_MORE_ITEMS)
            break;
        HKEY child;
        if (read != ERROR_SUCCESS || !openKeyNotLink(key, name, access, child))
            continue;
        // A version key is a short number; a longer name names no year.
        char version[16] = "";
        if (!versionKey && !WideCharToMultiByte(CP_ACP, 0, name, -1, version, sizeof version, nullptr, nullptr))
            version[0] = 0;
        walkKeys(walk, child, next, versionKey ? versionKey : version);
        RegCloseKey(child);
    }
}

static void readRegistryRow(CandidateList &list, const HostFootprint &row)
{
    KeyWalk walk = {list, row, L""};
    WCHAR path[registryPathSize];
    if (!MultiByteToWideChar(CP_ACP, 0, row.path, -1, path, registryPathSize) ||
        !MultiByteToWideChar(CP_ACP, 0, row.item, -1, walk.valueName, 64))
        return;
    walkKeys(walk, row.hive, path, nullptr);
}

// --- folder and settings-file rows -------------------------------------------

struct ListedFolders {
    CandidateList &list;
    const HostFootprint &row;
    int items;  // taken from the list so far
    unsigned short machine;  // of the host's executable
};

static void takeListedFolder(void *context, const char *text, size_t length)
{
    ListedFolders &listed = *(ListedFolders *)context;
    if (listed.items == hostListItemsTaken)
        return;
    listed.items++;
    // A NUL would cut the folder's text short: the item is none.
    if (memchr(text, 0, length))
        return;
    WCHAR wide[MAX_PATH];
    int units = length < 4 * MAX_PATH ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, (int)length, wide,
                                                             MAX_PATH - 1)
                                      : 0;
    if (units <= 0)
        return;
    wide[units] = 0;
    char folder[pathFieldSize];
    if (ansiPathFromWide(folder, sizeof folder, wide))
        offerFolder(listed.list, listed.row, folder, sizeof folder, listed.row.host, listed.machine);
}

static void readSettingsRow(CandidateList &list, const HostFootprint &row, const char *file)
{
    char *text = new char[settingsFileLimit];
    long length = loadSettingsFile(file, text);
    ListedFolders listed = {list, row, 0, hostMachine(list, row, nullptr)};
    if (length > 0)
        readSettingsText(row.format, text, (size_t)length, row.item, {takeListedFolder, &listed});
    delete[] text;
}

static void readFolderRow(CandidateList &list, const HostFootprint &row)
{
    char path[pathFieldSize];
    if (!baseFolder(row.base, path, sizeof path) || !joinPath(path, sizeof path, row.path, nullptr))
        return;
    if (row.place == HostPlace::settingsFile) {
        readSettingsRow(list, row, path);
        return;
    }
    // A default folder is offered only for a host that is there.
    if (row.offeredMissing && !isFolder(path))
        return;
    offerFolder(list, row, path, sizeof path, row.host, hostMachine(list, row, nullptr));
}

void discoverHostFolders(CandidateList &list, const HostFootprint *rows, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        // A host whose plug-ins the payload has none for is passed over
        // without reading anything.
        const HostFootprint &row = rows[i];
        if (row.width != noWidth && list.pluginWidths &&
            !(list.pluginWidths & folderImages(list.nativeMachine, row.width, 0)))
            continue;
        if (row.base == HostBase::registry)
            readRegistryRow(list, row);
        else
            readFolderRow(list, row);
    }
}
