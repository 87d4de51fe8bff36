#include "process_hygiene.h"
#include <windows.h>

// An installer is started from a downloads folder, where anyone may have put
// a DLL named like one the shell loads on demand (the folder browser loads
// many). Restrict the search to the system folder before anything loads.
void restrictDllSearch()
{
    typedef BOOL(WINAPI * SetDefaultDllDirectoriesFn)(DWORD);
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    SetDefaultDllDirectoriesFn setDefault = kernel
        ? (SetDefaultDllDirectoriesFn)(void *)GetProcAddress(kernel, "SetDefaultDllDirectories")
        : nullptr;
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        return;
    // Older systems: at least take the current folder out of the search.
    SetDllDirectoryA("");
}
