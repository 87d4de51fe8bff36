#include "product_entry.h"
#include "product_facts.h"
#include "base/text_field.h"
#include "discovery/registry_reader.h"
#include "payload/item_check.h"
#include "payload/payload_file.h"
#include "resources/resource_ids.h"
#include <shlobj.h>

const char uninstallerFileName[] = "uninstall.exe";
const char recordFileName[] = "install-record.txt";

static const char uninstallRoot[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool programFilesFolder(char *field, size_t capacity)
{
    WCHAR wide[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"ProgramW6432", wide, MAX_PATH);
    if (!length || length >= MAX_PATH) {
        if (SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, wide) != S_OK)
            return false;
    }
    if (!WideCharToMultiByte(CP_ACP, 0, wide, -1, field, (int)capacity, nullptr, nullptr))
        return false;
    size_t n = textLength(field, capacity);
    while (n && field[n - 1] == '\\')
        field[--n] = 0;
    return n != 0;
}

bool productFolder(char *field, size_t capacity, const char *programFiles, const ProductFacts &facts)
{
    return facts.maker[0] && facts.product[0] && textCopy(field, capacity, programFiles) &&
           textAppendChar(field, capacity, '\\') && textAppend(field, capacity, facts.maker) &&
           textAppendChar(field, capacity, '\\') && textAppend(field, capacity, facts.product) &&
           textAppendChar(field, capacity, '\\') && fitsFilePath(field);
}

static unsigned long makeFolder(const char *folder)
{
    if (CreateDirectoryA(folder, nullptr))
        return 0;
    unsigned long error = GetLastError();
    return error == ERROR_ALREADY_EXISTS ? 0 : error;
}

unsigned long makeProductFolder(const char *folder)
{
    // The maker's folder: the product's without its last name.
    char maker[1200];
    if (!textCopy(maker, folder))
        return ERROR_FILENAME_EXCED_RANGE;
    size_t n = textLength(maker);
    if (n && maker[n - 1] == '\\')
        maker[--n] = 0;
    while (n && maker[n - 1] != '\\')
        maker[--n] = 0;
    if (unsigned long error = makeFolder(maker))
        return error;
    return makeFolder(folder);
}

unsigned long writeUninstaller(HMODULE module, const char *folder)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_UNINSTALLER), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *bytes = loaded ? LockResource(loaded) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!bytes || !size)
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    char path[filePathSize];
    if (!textCopy(path, folder) || !textAppend(path, uninstallerFileName) || !fitsFilePath(path))
        return ERROR_FILENAME_EXCED_RANGE;
    ItemCheck check;
    if (!findItemCheck(module, MAKEINTRESOURCEA(IDR_UNINSTALLER), check))
        return ERROR_INVALID_DATA;
    FileWrite write = {path, check.crc, nullptr, false, false};
    return writeUnpackedFileReplacing(write, bytes, size);
}

bool productEntryKey(char *field, size_t capacity, const char *productId)
{
    return productId[0] && textCopy(field, capacity, uninstallRoot) && textAppend(field, capacity, productId);
}

bool uninstallCommand(char *field, size_t capacity, const char *folder, bool quiet)
{
    return textCopy(field, capacity, "\"") && textAppend(field, capacity, folder) &&
           textAppend(field, capacity, uninstallerFileName) && textAppend(field, capacity, "\"") &&
           (!quiet || textAppend(field, capacity, " /VERYSILENT /SUPPRESSMSGBOXES"));
}

bool installDateText(char *field, size_t capacity, const SYSTEMTIME &date)
{
    field[0] = 0;
    return textAppendNumber(field, capacity, date.wYear, 4) && textAppendNumber(field, capacity, date.wMonth, 2) &&
           textAppendNumber(field, capacity, date.wDay, 2);
}

DWORD estimatedSizeKb(unsigned long long bytes)
{
    unsigned long long kb = (bytes + 1023) / 1024;
    return kb > 0xFFFFFFFFull ? 0xFFFFFFFF : (DWORD)kb;
}

static LONG setText(HKEY key, const char *name, const char *text)
{
    return RegSetValueExA(key, name, 0, REG_SZ, (const BYTE *)text, (DWORD)textLength(text, 4096) + 1);
}

static LONG setNumber(HKEY key, const char *name, DWORD value)
{
    return RegSetValueExA(key, name, 0, REG_DWORD, (const BYTE *)&value, sizeof value);
}

unsigned long writeProductEntry(const ProductFacts &facts, const char *folder, unsigned long long bytes)
{
    char keyPath[registryPathSize], command[1300], quiet[1300], icon[1300], date[16];
    SYSTEMTIME today;
    GetLocalTime(&today);
    if (!productEntryKey(keyPath, sizeof keyPath, facts.id) || !uninstallCommand(command, sizeof command, folder, false) ||
        !uninstallCommand(quiet, sizeof quiet, folder, true) || !textCopy(icon, folder) ||
        !textAppend(icon, uninstallerFileName) || !textAppend(icon, ",0") || !installDateText(date, sizeof date, today))
        return ERROR_FILENAME_EXCED_RANGE;
    HKEY key;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE | KEY_QUERY_VALUE | KEY_WOW64_64KEY, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return (unsigned long)status;
    const char *texts[][2] = {{"DisplayName", facts.product},
                              {"DisplayVersion", facts.version},
                              {"Publisher", facts.publisher},
                              {"UninstallString", command},
                              {"QuietUninstallString", quiet},
                              {"InstallLocation", folder},
                              {"DisplayIcon", icon},
                              {"InstallDate", date},
                              {"URLInfoAbout", facts.site}};
    for (auto &text : texts)
        if (status == ERROR_SUCCESS && text[1][0])
            status = setText(key, text[0], text[1]);
    if (status == ERROR_SUCCESS)
        status = setNumber(key, "EstimatedSize", estimatedSizeKb(bytes));
    if (status == ERROR_SUCCESS)
        status = setNumber(key, "NoModify", 1);
    if (status == ERROR_SUCCESS)
        status = setNumber(key, "NoRepair", 1);
    RegCloseKey(key);
    return (unsigned long)status;
}

unsigned long removeProductEntry(const ProductFacts &facts)
{
    char keyPath[registryPathSize];
    if (!productEntryKey(keyPath, sizeof keyPath, facts.id))
        return ERROR_INVALID_NAME;
    HKEY root;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, uninstallRoot, 0, KEY_WOW64_64KEY | DELETE | KEY_ENUMERATE_SUB_KEYS |
                                KEY_QUERY_VALUE, &root);
    if (status != ERROR_SUCCESS)
        return (unsigned long)status;
    // The entry holds values only: deleting the key takes them.
    typedef LONG(WINAPI * DeleteKeyEx)(HKEY, LPCSTR, REGSAM, DWORD);
    DeleteKeyEx deleteKeyEx = (DeleteKeyEx)(void *)GetProcAddress(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA");
    status = deleteKeyEx ? deleteKeyEx(root, facts.id, KEY_WOW64_64KEY, 0) : RegDeleteKeyA(root, facts.id);
    RegCloseKey(root);
    return status == ERROR_FILE_NOT_FOUND ? 0 : (unsigned long)status;
}
