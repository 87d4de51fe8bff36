#include "registry_fixture.h"
#include "test_support.h"
#include <sddl.h>
#include <string.h>

std::string uniqueKeyName(const char *tag)
{
    return uniqueName(tag);
}

static bool keyExists(HKEY hive, const std::string &keyPath, REGSAM view)
{
    HKEY key;
    if (RegOpenKeyExA(hive, keyPath.c_str(), 0, KEY_QUERY_VALUE | view, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

static bool underKey(const std::string &keyPath, const std::string &parent)
{
    return keyPath.size() >= parent.size() && _strnicmp(keyPath.c_str(), parent.c_str(), parent.size()) == 0 &&
           (keyPath.size() == parent.size() || keyPath[parent.size()] == '\\');
}

bool ScratchRegistry::createdHere(HKEY hive, const std::string &keyPath) const
{
    for (const KeyPlace &created : createdKeys_)
        if (created.hive == hive && underKey(keyPath, created.path))
            return true;
    return false;
}

bool ScratchRegistry::createKey(HKEY hive, const std::string &keyPath)
{
    if (!createdHere(hive, keyPath)) {
        for (size_t i = 0; i <= keyPath.size(); i++) {
            if (i < keyPath.size() && keyPath[i] != '\\')
                continue;
            std::string level = keyPath.substr(0, i);
            if (!keyExists(hive, level, view_)) {
                createdKeys_.push_back({hive, level});
                break;
            }
        }
    }
    HKEY key;
    if (RegCreateKeyExA(hive, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view_, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// A value written into a key that existed before is put back as it was.
void ScratchRegistry::rememberValue(HKEY hive, const std::string &keyPath, const std::string &name)
{
    if (createdHere(hive, keyPath))
        return;
    OldValue old = {hive, keyPath, name, false, REG_NONE, std::string()};
    HKEY key;
    if (RegOpenKeyExA(hive, keyPath.c_str(), 0, KEY_QUERY_VALUE | view_, &key) == ERROR_SUCCESS) {
        DWORD size = 0;
        if (RegQueryValueExA(key, name.c_str(), nullptr, &old.type, nullptr, &size) == ERROR_SUCCESS) {
            old.bytes.assign(size, '\0');
            old.existed = RegQueryValueExA(key, name.c_str(), nullptr, &old.type,
                                           size ? (BYTE *)&old.bytes[0] : nullptr, &size) == ERROR_SUCCESS;
        }
        RegCloseKey(key);
    }
    oldValues_.push_back(old);
}

bool ScratchRegistry::setBytes(HKEY hive, const std::string &keyPath, const std::string &name, DWORD type,
                               const std::string &bytes)
{
    if (!createKey(hive, keyPath))
        return false;
    rememberValue(hive, keyPath, name);
    HKEY key;
    if (RegOpenKeyExA(hive, keyPath.c_str(), 0, KEY_SET_VALUE | view_, &key) != ERROR_SUCCESS)
        return false;
    // A string whose count leaves out its NUL gets one added when the byte
    // after it is a NUL; a byte that is none keeps the data exactly as given.
    std::string buffer = bytes + '#';
    LONG status = RegSetValueExA(key, name.c_str(), 0, type, (const BYTE *)buffer.data(), (DWORD)bytes.size());
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool ScratchRegistry::setString(HKEY hive, const std::string &keyPath, const std::string &name,
                                const std::string &text, DWORD type)
{
    return setBytes(hive, keyPath, name, type, std::string(text.c_str(), text.size() + 1));
}

bool ScratchRegistry::setDword(HKEY hive, const std::string &keyPath, const std::string &name, DWORD value)
{
    return setBytes(hive, keyPath, name, REG_DWORD, std::string((const char *)&value, sizeof value));
}

// Everyone: reading denied, everything else allowed, so the test can still
// give the key its access back and remove it.
static bool setReadingDenied(HKEY hive, const std::string &keyPath, bool denied, REGSAM view)
{
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
        return false;
    char aclBytes[256];
    ACL *acl = (ACL *)aclBytes;
    SECURITY_DESCRIPTOR descriptor;
    bool ok = InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) &&
              (!denied || AddAccessDeniedAce(acl, ACL_REVISION, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS, everyone)) &&
              AddAccessAllowedAce(acl, ACL_REVISION, KEY_ALL_ACCESS, everyone) &&
              InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) &&
              SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    HKEY key;
    if (ok && RegOpenKeyExA(hive, keyPath.c_str(), 0, WRITE_DAC | view, &key) == ERROR_SUCCESS) {
        ok = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &descriptor) == ERROR_SUCCESS;
        RegCloseKey(key);
    } else {
        ok = false;
    }
    FreeSid(everyone);
    return ok;
}

bool ScratchRegistry::denyReading(HKEY hive, const std::string &keyPath)
{
    if (!createKey(hive, keyPath) || !setReadingDenied(hive, keyPath, true, view_))
        return false;
    deniedKeys_.push_back({hive, keyPath});
    return true;
}

// The hive's name in the registry's own namespace, where link targets live.
static std::string hiveObjectName(HKEY hive)
{
    if (hive == HKEY_LOCAL_MACHINE)
        return "\\Registry\\Machine";
    if (hive != HKEY_CURRENT_USER)
        return std::string();
    std::string name;
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return name;
    char buffer[256];
    DWORD size = 0;
    char *sidText = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size) &&
        ConvertSidToStringSidA(((TOKEN_USER *)buffer)->User.Sid, &sidText)) {
        name = std::string("\\Registry\\User\\") + sidText;
        LocalFree(sidText);
    }
    CloseHandle(token);
    return name;
}

bool ScratchRegistry::createLink(HKEY hive, const std::string &keyPath, const std::string &target, HKEY targetHive)
{
    std::string hiveName = hiveObjectName(targetHive ? targetHive : hive);
    size_t slash = keyPath.rfind('\\');
    if (hiveName.empty() || slash == std::string::npos || !createKey(hive, keyPath.substr(0, slash)))
        return false;
    HKEY key;
    if (RegCreateKeyExA(hive, keyPath.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                        KEY_ALL_ACCESS | KEY_CREATE_LINK | view_, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    links_.push_back({hive, keyPath});
    // The target in UTF-16, without a NUL.
    std::string path = hiveName + "\\" + target;
    std::wstring wide(path.begin(), path.end());
    LONG status = RegSetValueExW(key, L"SymbolicLinkValue", 0, REG_LINK, (const BYTE *)wide.data(),
                                 (DWORD)(wide.size() * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Deletes the link itself: opened as a link, then deleted by its handle.
static void deleteLink(HKEY hive, const std::string &keyPath, REGSAM view)
{
    typedef LONG(WINAPI * DeleteKeyCall)(HANDLE);
    DeleteKeyCall deleteKey = (DeleteKeyCall)(void *)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey");
    HKEY key;
    if (!deleteKey || RegOpenKeyExA(hive, keyPath.c_str(), REG_OPTION_OPEN_LINK, KEY_ALL_ACCESS | DELETE | view,
                                    &key) != ERROR_SUCCESS)
        return;
    deleteKey(key);
    RegCloseKey(key);
}

void ScratchRegistry::removeAll()
{
    for (auto link = links_.rbegin(); link != links_.rend(); ++link)
        deleteLink(link->hive, link->path, view_);
    links_.clear();
    for (const KeyPlace &denied : deniedKeys_)
        setReadingDenied(denied.hive, denied.path, false, view_);
    deniedKeys_.clear();
    for (auto old = oldValues_.rbegin(); old != oldValues_.rend(); ++old) {
        HKEY key;
        if (RegOpenKeyExA(old->hive, old->path.c_str(), 0, KEY_SET_VALUE | view_, &key) != ERROR_SUCCESS)
            continue;
        if (old->existed)
            RegSetValueExA(key, old->name.c_str(), 0, old->type, (const BYTE *)old->bytes.data(),
                           (DWORD)old->bytes.size());
        else
            RegDeleteValueA(key, old->name.c_str());
        RegCloseKey(key);
    }
    oldValues_.clear();
    for (auto created = createdKeys_.rbegin(); created != createdKeys_.rend(); ++created) {
        // The subtree through a key of this view, then the key itself.
        HKEY key;
        if (RegOpenKeyExA(created->hive, created->path.c_str(), 0, KEY_ALL_ACCESS | view_, &key) != ERROR_SUCCESS)
            continue;
        RegDeleteTreeA(key, nullptr);
        RegCloseKey(key);
        RegDeleteKeyExA(created->hive, created->path.c_str(), view_, 0);
    }
    createdKeys_.clear();
}
