// Decoding of the LZMA streams the build packs pictures and payload files
// into: 5 bytes of coder properties, the decoded size as 8 bytes little-endian,
// then the coded data, which ends with the end mark. The coder itself is the
// LZMA SDK's decoder.
#pragma once
#include <stddef.h>

enum {
    lzmaHeaderSize = 13,
    // The decoder hands on at most this many bytes at a time.
    lzmaChunkSize = 64 * 1024,
};

// The decoded size the stream's header declares; false when the stream is
// too short to hold a header or declares more than fits in size_t.
bool lzmaDeclaredSize(const void *stream, size_t streamSize, size_t &decodedSize);

// Receives the decoded bytes in order, one chunk at a time; returns 0 or an
// error code, which ends the decoding.
typedef unsigned long (*LzmaSink)(void *context, const void *bytes, size_t size);

// Decodes the whole stream into the sink. Its memory is the coder's window,
// the smaller of the stream's dictionary and its decoded size (at least one
// chunk), whatever the decoded size. Returns 0 when the
// stream decoded to exactly its declared size and ended there with the end
// mark; ERROR_INVALID_DATA for a stream that does not; ERROR_NOT_ENOUGH_MEMORY
// when the coder's memory could not be had; otherwise the sink's error.
unsigned long lzmaDecode(const void *stream, size_t streamSize, LzmaSink sink, void *context);

// Decodes a stream whose declared size is exactly `size` into `out`.
unsigned long lzmaDecodeInto(const void *stream, size_t streamSize, void *out, size_t size);
