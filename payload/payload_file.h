#pragma once

// Writes a whole file so that an existing one is never left truncated or
// half-written. Returns 0 or the system error code.
unsigned long writeFileReplacing(const char *targetPath, const void *bytes, unsigned long size);
