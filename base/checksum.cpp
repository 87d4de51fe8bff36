#include "checksum.h"
#include <windows.h>

// Exported by ntdll since Windows XP; the SDK headers do not declare it.
extern "C" DWORD NTAPI RtlComputeCrc32(DWORD initial, const BYTE *data, INT length);

unsigned long crc32Continue(unsigned long crc, const void *bytes, size_t size)
{
    // The routine takes an int length: more goes in slices.
    const BYTE *p = (const BYTE *)bytes;
    while (size) {
        INT slice = size > 0x40000000 ? 0x40000000 : (INT)size;
        crc = RtlComputeCrc32((DWORD)crc, p, slice);
        p += slice;
        size -= (size_t)slice;
    }
    return crc;
}
