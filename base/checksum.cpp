#include "checksum.h"
#include <zlib.h>

unsigned long crc32Continue(unsigned long crc, const void *bytes, size_t size)
{
    return crc32_z(crc, (const Bytef *)bytes, size);
}
