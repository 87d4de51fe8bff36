// CRC-32 of bytes, as the build computes it (the polynomial of Ethernet and
// ZIP), by zlib's crc32, linked in statically.
#pragma once
#include <stddef.h>

// The CRC-32 of `bytes` continuing from `crc`, the CRC-32 of the bytes
// before them (0 for none).
unsigned long crc32Continue(unsigned long crc, const void *bytes, size_t size);
