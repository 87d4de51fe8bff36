#pragma once
#include <windows.h>
#include <stddef.h>

// The folder of the program registered under keyPath\subkey: the key's
// default value is taken as a command line and cut after its last
// backslash, and what comes before the drive letter is dropped. Returns
// `result` holding that folder, or nullptr (and leaves `result` alone) when
// there is no registration or it names no drive folder. `view` is the
// registry view read (0: the installer's own).
char *probeRegisteredApplication(HKEY hive, const char *keyPath, const char *subkey, char *result,
                                 size_t capacity, REGSAM view = 0);
