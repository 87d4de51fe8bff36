/*
 * Finds the program file of a host listed in the table and reports the machine it is built for.
 * The host's row says which registry value holds the program's folder; that folder and the row's
 * file name are joined, and the file's own headers give the answer. A step that fails ends in
 * machineUnknown.
 */
#include "host_executable.h"
#include "host_machine.h"
#include "base/image_width.h"
#include <string.h>
#include <wchar.h>

// Photoshop names its program folder beside its plug-in folder in each
// version's key; Paint.NET's installer names its own.
const HostExecutable hostExecutables[] = {
    {"Photoshop", ExecutableFolder::rowKey, "", "ApplicationPath", "Photoshop.exe"},
    {"Paint.NET", ExecutableFolder::machineValue, "SOFTWARE\\Paint.NET", "TARGETDIR", "PaintDotNet.exe"},
};

const size_t hostExecutableCount = sizeof hostExecutables / sizeof hostExecutables[0];

const HostExecutable *hostExecutableOf(const char *host)
{
    for (const HostExecutable &row : hostExecutables)
        if (host && strcmp(row.host, host) == 0)
            return &row;
    return nullptr;
}

// The folder in the value, REG_SZ only, as long as a path can be.
static bool readFolder(HKEY key, const WCHAR *valueName, WCHAR *folder, size_t capacity)
{
    // One unit is held back for the terminator: with a capacity of 260 the query may fill 259
    // units (518 bytes), and a longer value fails rather than being cut.
    DWORD type = 0, size = (DWORD)((capacity - 1) * sizeof(WCHAR));
    if (RegQueryValueExW(key, valueName, nullptr, &type, (BYTE *)folder, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    // Registry text may be stored without its NUL; size now holds the bytes read.
    folder[size / sizeof(WCHAR)] = 0;
    // An empty folder is refused because the caller looks at path[length - 1].
    return folder[0] != 0;
}

unsigned short hostExecutableMachine(const char *host, HKEY rowKey)
{
    const HostExecutable *row = hostExecutableOf(host);
    if (!row)
        return machineUnknown;
    WCHAR valueName[64], keyPath[260], program[64];
    if (!MultiByteToWideChar(CP_ACP, 0, row->valueName, -1, valueName, 64) ||
        !MultiByteToWideChar(CP_ACP, 0, row->keyPath, -1, keyPath, 260) ||
        !MultiByteToWideChar(CP_ACP, 0, row->program, -1, program, 64))
        return machineUnknown;
    WCHAR path[MAX_PATH + 1];
    bool found = false;
    if (row->folder == ExecutableFolder::rowKey) {
        found = rowKey && readFolder(rowKey, valueName, path, MAX_PATH);
    } else {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_READ | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
            found = readFolder(key, valueName, path, MAX_PATH);
            RegCloseKey(key);
        }
    }
    if (!found)
        return machineUnknown;
    // The folder, a backslash and the program's name must fit a path.
    size_t length = wcslen(path);
    // The folder has at most 259 units, so a backslash and its NUL still fit the 261 of path.
    if (path[length - 1] != L'\\')
        path[length++] = L'\\', path[length] = 0;
    if (length + wcslen(program) >= MAX_PATH)
        return machineUnknown;
    wcscat(path, program);
    return readExecutableMachine(path);
}
