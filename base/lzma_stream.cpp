#include "lzma_stream.h"
#include <windows.h>
#include <string.h>
#include "LzmaDec.h"

static void *allocate(void *, size_t size)
{
    return HeapAlloc(GetProcessHeap(), 0, size);
}

static void release(void *, void *block)
{
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}

static ISzAlloc heapAllocator = {allocate, release};

bool lzmaDeclaredSize(const void *stream, size_t streamSize, size_t &decodedSize)
{
    if (!stream || streamSize < lzmaHeaderSize)
        return false;
    const unsigned char *size = (const unsigned char *)stream + LZMA_PROPS_SIZE;
    unsigned long long value = 0;
    for (int i = 7; i >= 0; i--)
        value = value << 8 | size[i];
    if (value > (size_t)-1)
        return false;
    decodedSize = (size_t)value;
    return true;
}

namespace {
// A decoding under way: the coder with its window, and what is left of the
// stream and of the declared size.
struct Decoding {
    CLzmaDec coder;
    size_t window;
    const Byte *in;
    size_t inLeft;
    size_t outLeft;
};

// What one step of the decoder gave: a piece of the window, and whether the
// stream ended there, well (error 0) or not.
struct Piece {
    size_t start;
    size_t size;
    bool last;
    unsigned long error;
};
}

static unsigned long beginDecoding(Decoding &d, const void *stream, size_t streamSize)
{
    size_t declared;
    CLzmaProps props;
    if (!lzmaDeclaredSize(stream, streamSize, declared) ||
        LzmaProps_Decode(&props, (const Byte *)stream, LZMA_PROPS_SIZE) != SZ_OK)
        return ERROR_INVALID_DATA;
    const Byte *in = (const Byte *)stream;

    // The window never needs to reach back further than the decoded size:
    // a small file takes little memory whatever dictionary it was coded with.
    size_t dictionary = props.dicSize < declared ? props.dicSize : declared;
    if (dictionary < lzmaChunkSize)
        dictionary = lzmaChunkSize;
    LzmaDec_Construct(&d.coder);
    SRes allocated = LzmaDec_AllocateProbs(&d.coder, in, LZMA_PROPS_SIZE, &heapAllocator);
    if (allocated != SZ_OK)
        return allocated == SZ_ERROR_MEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_DATA;
    d.coder.dic = (Byte *)allocate(nullptr, dictionary);
    if (!d.coder.dic) {
        LzmaDec_FreeProbs(&d.coder, &heapAllocator);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    d.coder.dicBufSize = dictionary;
    LzmaDec_Init(&d.coder);
    d.window = dictionary;
    d.in = in + lzmaHeaderSize;
    d.inLeft = streamSize - lzmaHeaderSize;
    d.outLeft = declared;
    return 0;
}

static void endDecoding(Decoding &d)
{
    release(nullptr, d.coder.dic);
    d.coder.dic = nullptr;
    LzmaDec_FreeProbs(&d.coder, &heapAllocator);
}

// Decodes the next piece, at most a chunk, into the window after the last.
static Piece decodePiece(Decoding &d)
{
    CLzmaDec &coder = d.coder;
    if (coder.dicPos == coder.dicBufSize)
        coder.dicPos = 0;
    size_t start = coder.dicPos;
    size_t limit = d.window - start;
    if (limit > lzmaChunkSize)
        limit = lzmaChunkSize;
    // One byte more than is left may be decoded, so that data going on
    // past the declared size shows as such instead of being cut off.
    if (d.outLeft < limit)
        limit = d.outLeft + 1;
    SizeT inSize = d.inLeft;
    ELzmaStatus status;
    SRes result = LzmaDec_DecodeToDic(&coder, start + limit, d.in, &inSize, LZMA_FINISH_ANY, &status);
    size_t produced = coder.dicPos - start;
    d.in += inSize;
    d.inLeft -= inSize;
    if (result != SZ_OK || produced > d.outLeft)
        return {start, 0, true, ERROR_INVALID_DATA};
    d.outLeft -= produced;
    Piece piece = {start, produced, false, 0};
    if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
        piece.last = true;
        piece.error = d.outLeft || d.inLeft ? ERROR_INVALID_DATA : 0;
    } else if (!produced && !inSize) {
        // No progress: the input ended before the end mark.
        piece.last = true;
        piece.error = ERROR_INVALID_DATA;
    }
    return piece;
}

// Each piece goes to the sink before the next is decoded.
static unsigned long decodeInTurn(Decoding &d, LzmaSink sink, void *context)
{
    for (;;) {
        Piece piece = decodePiece(d);
        if (piece.size) {
            if (unsigned long error = sink(context, d.coder.dic + piece.start, piece.size))
                return error;
        }
        if (piece.last)
            return piece.error;
    }
}

unsigned long lzmaDecode(const void *stream, size_t streamSize, LzmaSink sink, void *context)
{
    Decoding d;
    unsigned long error = beginDecoding(d, stream, streamSize);
    if (error)
        return error;
    error = decodeInTurn(d, sink, context);
    endDecoding(d);
    return error;
}

namespace {
struct Destination {
    unsigned char *at;
    size_t left;
};
}

static unsigned long copyOut(void *context, const void *bytes, size_t size)
{
    Destination &to = *(Destination *)context;
    if (size > to.left)
        return ERROR_INVALID_DATA;
    memcpy(to.at, bytes, size);
    to.at += size;
    to.left -= size;
    return 0;
}

unsigned long lzmaDecodeInto(const void *stream, size_t streamSize, void *out, size_t size)
{
    size_t declared;
    if (!lzmaDeclaredSize(stream, streamSize, declared) || declared != size)
        return ERROR_INVALID_DATA;
    Destination to = {(unsigned char *)out, size};
    return lzmaDecode(stream, streamSize, copyOut, &to);
}
