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

enum {
    piecesAhead = 16,
    // The sink is woken for a few pieces at a time: each wake is a call to
    // the system, under Wine a round trip to its server.
    piecesAWake = 4,
    // LzmaDec keeps its state in the coder, not on the stack.
    decoderStack = 64 * 1024,
};

namespace {
// The decoder on a thread of its own, up to `slots` pieces ahead of the
// sink. It fills a piece only while that piece and the ones the sink has
// not given back fit in the window together, so it never writes over bytes
// the sink is still reading (it reads them too, as history, which is safe).
// The counters count pieces from the first; each thread sleeps on its event
// only after saying so, and the other wakes it only then.
struct Pipeline {
    Decoding decoding;
    Piece pieces[piecesAhead];  // piece n in pieces[n % slots]
    LONG slots;
    volatile LONG filled;         // by the decoder
    volatile LONG takenBack;      // by the sink
    volatile LONG sinkWants;      // the filled count the sink sleeps for; 0: awake
    volatile LONG decoderAsleep;  // waits for a piece to be given back
    volatile LONG finished;       // the last piece is filled
    volatile LONG stopped;        // the sink failed
    HANDLE piecesReady;           // wakes the sink
    HANDLE pieceFree;             // wakes the decoder
};
}

static LONG current(volatile LONG &value)
{
    return InterlockedCompareExchange(&value, 0, 0);
}

static DWORD WINAPI decodeAhead(void *parameter)
{
    Pipeline &p = *(Pipeline *)parameter;
    for (LONG n = 0;; n++) {
        while (n - current(p.takenBack) >= p.slots) {
            InterlockedExchange(&p.decoderAsleep, 1);
            if (current(p.stopped))
                return 0;
            if (n - current(p.takenBack) < p.slots)
                break;
            WaitForSingleObject(p.pieceFree, INFINITE);
        }
        if (current(p.stopped))
            return 0;
        Piece piece = decodePiece(p.decoding);
        p.pieces[n % p.slots] = piece;
        LONG count = InterlockedIncrement(&p.filled);
        if (piece.last) {
            InterlockedExchange(&p.finished, 1);
            SetEvent(p.piecesReady);
            return 0;
        }
        LONG wants = current(p.sinkWants);
        if (wants && count >= wants && InterlockedExchange(&p.sinkWants, 0))
            SetEvent(p.piecesReady);
    }
}

// Waits until piece n is filled, and a few after it unless the stream ends
// first; false when the decoder ended without its last piece.
static bool waitForPieces(Pipeline &p, HANDLE decoder, LONG n)
{
    LONG wants = n + (p.slots < piecesAWake ? p.slots : (LONG)piecesAWake);
    InterlockedExchange(&p.sinkWants, wants);
    HANDLE events[] = {p.piecesReady, decoder};
    while (current(p.filled) < wants && !current(p.finished))
        if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0)
            break;
    InterlockedExchange(&p.sinkWants, 0);
    return current(p.filled) > n;
}

static unsigned long takePieces(Pipeline &p, HANDLE decoder, LzmaSink sink, void *context)
{
    for (LONG n = 0;; n++) {
        if (n >= current(p.filled) && !waitForPieces(p, decoder, n))
            return ERROR_OPERATION_ABORTED;
        Piece piece = p.pieces[n % p.slots];
        unsigned long error = piece.size ? sink(context, p.decoding.coder.dic + piece.start, piece.size) : 0;
        InterlockedIncrement(&p.takenBack);
        if (current(p.decoderAsleep) && InterlockedExchange(&p.decoderAsleep, 0))
            SetEvent(p.pieceFree);
        if (error)
            return error;
        if (piece.last)
            return piece.error;
    }
}

unsigned long lzmaDecodeAlongside(const void *stream, size_t streamSize, LzmaSink sink, void *context)
{
    Pipeline p = {};
    unsigned long error = beginDecoding(p.decoding, stream, streamSize);
    if (error)
        return error;
    size_t slots = p.decoding.window / lzmaChunkSize;
    p.slots = slots < piecesAhead ? (LONG)slots : (LONG)piecesAhead;
    HANDLE decoder = nullptr;
    if (p.slots >= 2) {
        p.piecesReady = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        p.pieceFree = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (p.piecesReady && p.pieceFree)
            decoder = CreateThread(nullptr, decoderStack, decodeAhead, &p, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    }
    if (decoder) {
        error = takePieces(p, decoder, sink, context);
        InterlockedExchange(&p.stopped, 1);
        SetEvent(p.pieceFree);
        WaitForSingleObject(decoder, INFINITE);
        CloseHandle(decoder);
    } else {
        // A window of one chunk leaves nothing to overlap; and without a
        // thread the decoding is the same, only slower.
        error = decodeInTurn(p.decoding, sink, context);
    }
    if (p.piecesReady)
        CloseHandle(p.piecesReady);
    if (p.pieceFree)
        CloseHandle(p.pieceFree);
    endDecoding(p.decoding);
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
