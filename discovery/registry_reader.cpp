#include "registry_reader.h"
#include "base/image_width.h"
#include "base/text_field.h"

ValueReader valueReader;

RegistryView ownRegistryView()
{
    return {0, ownWidth()};
}

RegistryView otherRegistryView()
{
    if (ownWidth() == width64)
        return {KEY_WOW64_32KEY, width32};
    BOOL underWow64 = FALSE;
    if (IsWow64Process(GetCurrentProcess(), &underWow64) && underWow64)
        return {KEY_WOW64_64KEY, width64};
    return {0, noWidth};
}

// Bytes of a name, its NUL included: room for the longest name in any code
// page, the limit being counted in characters afterwards.
static DWORD nameRoom(size_t capacity)
{
    return capacity < registryNameCapacity ? (DWORD)capacity : (DWORD)registryNameCapacity;
}

// A name read whole is still too long when it has more than 255 UTF-16
// units: 300 ASCII characters fit the room of 255 three-byte ones. A name
// of at most 255 bytes has at most 255 units and is not counted.
static LONG fitsNameLimit(LONG status, const char *name, DWORD bytes)
{
    if (status != ERROR_SUCCESS || bytes <= registryNameLimit)
        return status;
    size_t units = wideLength(name);
    return units > registryNameLimit ? ERROR_MORE_DATA : status;
}

// Bytes of data, leaving the field room for the NUL that ends them.
static DWORD dataRoom(size_t capacity)
{
    size_t room = ansiTextCoding() == TextCoding::utf8 ? utf8DataCapacity : registryDataCapacity;
    return capacity > room ? (DWORD)room : (DWORD)(capacity - 1);
}

// Under UTF-8 the room counts characters as a single-byte code page does:
// a text of more than 256 UTF-16 units does not fit, however few bytes its
// UTF-8 form would take.
static LONG fitsDataRoom(LONG status, DWORD type, const char *data, DWORD size)
{
    if (status != ERROR_SUCCESS || type != REG_SZ || ansiTextCoding() != TextCoding::utf8)
        return status;
    DWORD length = 0;
    while (length < size && data[length])
        length++;
    int units = length ? MultiByteToWideChar(CP_UTF8, 0, data, (int)length, nullptr, 0) : 0;
    return units > registryDataCapacity ? ERROR_MORE_DATA : status;
}

// String data ends at the bytes the registry gave, inside the field; other
// types read as empty.
static void endStringData(char *data, DWORD type, DWORD size)
{
    data[type == REG_SZ ? size : 0] = 0;
}

bool carriedByCodePage(const char *text, const WCHAR *wide, size_t wideChars)
{
    size_t length = 0;
    while (length < wideChars && wide[length])
        length++;
    WCHAR back[registryDataCapacity + 1];
    int units = MultiByteToWideChar(CP_ACP, 0, text, -1, back, registryDataCapacity + 1);
    if (units <= 0 || (size_t)(units - 1) != length)
        return false;
    for (size_t i = 0; i < length; i++)
        if (back[i] != wide[i])
            return false;
    return true;
}

// Without the UTF-8 code page the system turns a character the code page
// lacks into a look-alike ("Łódź" gives "Lódz") with no '?' to show it, and
// the look-alike may name another folder or none. String data that does not
// convert back to the registry's own is read as "?", which names no folder;
// so is data whose wide form cannot be read. Under UTF-8 every character
// but a lone surrogate is carried, and that one arrives as U+FFFD.
static void dropLookAlike(char *data, DWORD type, LONG wideStatus, DWORD wideType, const WCHAR *wide,
                          DWORD wideBytes)
{
    if (type != REG_SZ || !data[0])
        return;
    if (wideStatus != ERROR_SUCCESS || wideType != REG_SZ || !carriedByCodePage(data, wide, wideBytes / 2))
        textCopy(data, 2, "?");
}

LONG readRegistryString(HKEY hive, const char *keyPath, const char *valueName, char *text, size_t capacity,
                        REGSAM view)
{
    if (capacity == 0)
        return ERROR_INSUFFICIENT_BUFFER;
    text[0] = 0;
    HKEY key;
    LONG status = RegOpenKeyExA(hive, keyPath, 0, KEY_READ | view, &key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD type = REG_NONE;
    DWORD size = dataRoom(capacity);
    status = RegQueryValueExA(key, valueName, nullptr, &type, (BYTE *)text, &size);
    status = fitsDataRoom(status, type, text, size);
    if (status == ERROR_SUCCESS) {
        endStringData(text, type, size);
        if (ansiTextCoding() != TextCoding::utf8) {
            WCHAR wideName[registryNameLimit + 1];
            WCHAR wide[registryDataCapacity + 1];
            DWORD wideType = REG_NONE, wideBytes = sizeof wide;
            LONG wideStatus = MultiByteToWideChar(CP_ACP, 0, valueName, -1, wideName, registryNameLimit + 1)
                                  ? RegQueryValueExW(key, wideName, nullptr, &wideType, (BYTE *)wide, &wideBytes)
                                  : ERROR_INVALID_NAME;
            dropLookAlike(text, type, wideStatus, wideType, wide, wideBytes);
        }
    } else {
        text[0] = 0;
    }
    RegCloseKey(key);
    return status;
}

LONG openKeyNotFollowingLinks(HKEY parent, const char *subkey, HKEY *key, REGSAM view)
{
    return RegOpenKeyExA(parent, subkey, REG_OPTION_OPEN_LINK, KEY_READ | view, key);
}

LONG readSubkeyAt(HKEY key, char *name, size_t capacity, int index)
{
    if (capacity == 0)
        return ERROR_INSUFFICIENT_BUFFER;
    DWORD length = nameRoom(capacity);
    LONG status = RegEnumKeyExA(key, (DWORD)index, name, &length, nullptr, nullptr, nullptr, nullptr);
    status = fitsNameLimit(status, name, length);
    if (status != ERROR_SUCCESS)
        name[0] = 0;
    return status;
}

LONG readSubkeyAt(HKEY hive, const char *keyPath, char *name, size_t capacity, int index, REGSAM view)
{
    if (capacity == 0)
        return ERROR_INSUFFICIENT_BUFFER;
    HKEY key;
    LONG status = RegOpenKeyExA(hive, keyPath, 0, KEY_READ | view, &key);
    if (status != ERROR_SUCCESS)
        return status;
    status = readSubkeyAt(key, name, capacity, index);
    RegCloseKey(key);
    return status;
}

LONG ValueReader::readValueAt(HKEY key, char *name, size_t nameCapacity, char *data, size_t dataCapacity)
{
    LONG status = ERROR_INSUFFICIENT_BUFFER;
    if (nameCapacity && dataCapacity) {
        DWORD type = REG_NONE;
        DWORD nameLength = nameRoom(nameCapacity);
        DWORD size = dataRoom(dataCapacity);
        status = RegEnumValueA(key, (DWORD)valueIndex, name, &nameLength, nullptr, &type, (BYTE *)data, &size);
        status = fitsNameLimit(status, name, nameLength);
        status = fitsDataRoom(status, type, data, size);
        if (status == ERROR_SUCCESS) {
            endStringData(data, type, size);
            if (ansiTextCoding() != TextCoding::utf8) {
                WCHAR wideName[registryNameLimit + 1];
                WCHAR wide[registryDataCapacity + 1];
                DWORD wideNameLength = registryNameLimit + 1, wideType = REG_NONE, wideBytes = sizeof wide;
                LONG wideStatus = RegEnumValueW(key, (DWORD)valueIndex, wideName, &wideNameLength, nullptr,
                                                &wideType, (BYTE *)wide, &wideBytes);
                dropLookAlike(data, type, wideStatus, wideType, wide, wideBytes);
            }
        } else {
            name[0] = data[0] = 0;
        }
    }
    // A value too long to read is no end of the key's values: the next
    // read is of the value after it.
    if (status == ERROR_MORE_DATA) {
        valueIndex++;
        return status;
    }
    if (status != ERROR_SUCCESS) {
        valueIndex = 0;
        return status;
    }
    valueIndex++;
    return ERROR_SUCCESS;
}

LONG ValueReader::readValueAt(HKEY hive, const char *keyPath, char *name, size_t nameCapacity, char *data,
                              size_t dataCapacity, REGSAM view)
{
    HKEY key;
    LONG status = RegOpenKeyExA(hive, keyPath, 0, KEY_READ | view, &key);
    if (status != ERROR_SUCCESS) {
        if (nameCapacity && dataCapacity)
            name[0] = data[0] = 0;
        valueIndex = 0;
        return status;
    }
    status = readValueAt(key, name, nameCapacity, data, dataCapacity);
    RegCloseKey(key);
    return status;
}
