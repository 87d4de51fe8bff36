#include "item_check.h"
#include "base/text_field.h"
#include "resources/resource_ids.h"

bool parseItemCheck(const char *text, size_t length, ItemCheck &check)
{
    enum { crcDigits = 8, sizeDigitsMax = 19 };  // 19 digits never overflow 64 bits
    if (length < crcDigits + 2 || length > crcDigits + 1 + sizeDigitsMax || text[crcDigits] != ' ')
        return false;
    unsigned long crc = 0;
    for (int i = 0; i < crcDigits; i++) {
        int digit = hexDigitValue(text[i]);
        if (digit < 0)
            return false;
        crc = crc << 4 | (unsigned long)digit;
    }
    unsigned long long size = 0;
    for (size_t i = crcDigits + 1; i < length; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        size = size * 10 + (unsigned long long)(text[i] - '0');
    }
    check.crc = crc;
    check.size = size;
    return true;
}

bool findItemCheck(HMODULE module, const char *resourceName, ItemCheck &check)
{
    HRSRC found = FindResourceA(module, resourceName, MAKEINTRESOURCEA(PAYLOAD_CHECK_TYPE));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char *text = loaded ? (const char *)LockResource(loaded) : nullptr;
    if (!text)
        return false;
    // A resource compiler may end the text with a NUL.
    DWORD length = SizeofResource(module, found);
    while (length && !text[length - 1])
        length--;
    return parseItemCheck(text, length, check);
}
