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

unsigned long lzmaDecode(const void *stream, size_t streamSize, LzmaSink sink, void *context)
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
    CLzmaDec coder;
    LzmaDec_Construct(&coder);
    SRes allocated = LzmaDec_AllocateProbs(&coder, in, LZMA_PROPS_SIZE, &heapAllocator);
    if (allocated != SZ_OK)
        return allocated == SZ_ERROR_MEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_DATA;
    coder.dic = (Byte *)allocate(nullptr, dictionary);
    if (!coder.dic) {
        LzmaDec_FreeProbs(&coder, &heapAllocator);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    coder.dicBufSize = dictionary;
    LzmaDec_Init(&coder);

    in += lzmaHeaderSize;
    size_t inLeft = streamSize - lzmaHeaderSize;
    size_t outLeft = declared;
    unsigned long error = 0;
    for (;;) {
        if (coder.dicPos == coder.dicBufSize)
            coder.dicPos = 0;
        size_t start = coder.dicPos;
        size_t limit = dictionary - start;
        if (limit > lzmaChunkSize)
            limit = lzmaChunkSize;
        // One byte more than is left may be decoded, so that data going on
        // past the declared size shows as such instead of being cut off.
        if (outLeft < limit)
            limit = outLeft + 1;
        SizeT inSize = inLeft;
        ELzmaStatus status;
        SRes result = LzmaDec_DecodeToDic(&coder, start + limit, in, &inSize, LZMA_FINISH_ANY, &status);
        size_t produced = coder.dicPos - start;
        in += inSize;
        inLeft -= inSize;
        if (result != SZ_OK || produced > outLeft) {
            error = ERROR_INVALID_DATA;
            break;
        }
        outLeft -= produced;
        if (produced && (error = sink(context, coder.dic + start, produced)) != 0)
            break;
        if (status == LZMA_STATUS_FINISHED_WITH_MARK) {
            if (outLeft || inLeft)
                error = ERROR_INVALID_DATA;
            break;
        }
        if (!produced && !inSize) {
            // No progress: the input ended before the end mark.
            error = ERROR_INVALID_DATA;
            break;
        }
    }
    release(nullptr, coder.dic);
    coder.dic = nullptr;
    LzmaDec_FreeProbs(&coder, &heapAllocator);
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
