// Where a host's own executable is, for the hosts whose records say: on a
// Windows for ARM64 its machine tells which plug-in image the host loads.
// Hosts not in the table, and a host whose executable is not found, are
// of an unknown machine.
#pragma once
#include <windows.h>
#include <stddef.h>

enum class ExecutableFolder {
    rowKey,        // a value beside the row's own, in the key it was read from
    machineValue,  // a value of a fixed key in the 64-bit view of HKEY_LOCAL_MACHINE
};

struct HostExecutable {
    const char *host;  // the host of the rows (host_footprint.h)
    ExecutableFolder folder;
    const char *keyPath;    // machineValue: the key
    const char *valueName;  // the value holding the program's folder
    const char *program;    // the executable's file name in that folder
};

extern const HostExecutable hostExecutables[];
extern const size_t hostExecutableCount;

// The table's row of the host, or null.
const HostExecutable *hostExecutableOf(const char *host);

// The machine of the host's executable, found as its row says (`rowKey`:
// the key the host's folder was read from, for rowKey rows); machineUnknown
// when the host is not in the table or its executable is not there.
unsigned short hostExecutableMachine(const char *host, HKEY rowKey);
