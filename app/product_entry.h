// Where a deployable installer keeps its product: the uninstaller and its
// record in <Program Files>\<maker>\<product>\, and one Apps & features
// entry per machine, HKLM\...\Uninstall\<product id> in the 64-bit view,
// whatever the installer's width.
#pragma once
#include <windows.h>
#include <stddef.h>

struct ProductFacts;

extern const char uninstallerFileName[];  // "uninstall.exe"
extern const char recordFileName[];       // "install-record.txt"

// The 64-bit Program Files folder (a 32-bit process is otherwise given the
// x86 one), without a trailing backslash.
bool programFilesFolder(char *field, size_t capacity);
// <programFiles>\<maker>\<product>\ .
bool productFolder(char *field, size_t capacity, const char *programFiles, const ProductFacts &facts);
// Makes the maker's and the product's folders where they are missing.
unsigned long makeProductFolder(const char *folder);
// The uninstaller the image carries (packed, with the check of its bytes),
// written whole into the folder.
unsigned long writeUninstaller(HMODULE module, const char *folder);

// The entry's key under HKLM.
bool productEntryKey(char *field, size_t capacity, const char *productId);
// The value texts: the uninstaller quoted, and with the quiet switches.
bool uninstallCommand(char *field, size_t capacity, const char *folder, bool quiet);
// YYYYMMDD of a date.
bool installDateText(char *field, size_t capacity, const SYSTEMTIME &date);
// KB, rounded up, as Apps & features shows sizes.
DWORD estimatedSizeKb(unsigned long long bytes);

// Writes (or updates) the entry for the uninstaller in `folder`; 0 or the
// system's error.
unsigned long writeProductEntry(const ProductFacts &facts, const char *folder, unsigned long long bytes);
unsigned long removeProductEntry(const ProductFacts &facts);
