// CRC-32 of bytes, as zlib and the build compute it (the polynomial of
// Ethernet and ZIP), by the system's own routine in ntdll.
#pragma once
#include <stddef.h>

// The CRC-32 of `bytes` continuing from `crc`, the CRC-32 of the bytes
// before them (0 for none).
unsigned long crc32Continue(unsigned long crc, const void *bytes, size_t size);
