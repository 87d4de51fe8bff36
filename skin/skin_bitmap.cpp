#include "skin_bitmap.h"
#include "script_font.h"
#include "skin_scale.h"
#include "base/lzma_stream.h"
#include "resources/resource_ids.h"
#include <new>
#include <string.h>

BitmapCache bitmapCache;

void BitmapCache::reset()
{
    for (int i = 0; i < capacity; i++) {
        resourceIds[i] = 0;
        counts[i] = 0;
    }
}

// Only live slots: a freed slot keeps its old DC and size, and a cleared id
// of 0 must not hand out a deleted DC.
int BitmapCache::findId(unsigned id, int set) const
{
    for (int i = 0; i < capacity; i++)
        if (counts[i] != 0 && resourceIds[i] == id && sets[i] == set)
            return i;
    return -1;
}

int BitmapCache::findDC(HDC memoryDC) const
{
    for (int i = 0; i < capacity; i++)
        if (counts[i] != 0 && memoryDCs[i] == memoryDC)
            return i;
    return -1;
}

int BitmapCache::freeSlot() const
{
    for (int i = 0; i < capacity; i++)
        if (counts[i] == 0)
            return i;
    return -1;
}

SkinBitmap::SkinBitmap(HINSTANCE instance, HDC dc, unsigned id, BitmapCache *cache, int percent, int set)
    : width(0), height(0), memoryDC(nullptr), loaded(0), bitmap(nullptr), imageRect(), cache(cache),
      percent(percent), set(set), substitute(false)
{
    loaded = acquire(instance, dc, id);
}

SkinBitmap::~SkinBitmap()
{
    release();
}

// A top-down 24-bit bitmap compatible with dc, without initial bits.
static HBITMAP createBlankBitmap(HDC dc, int width, int height)
{
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return CreateDIBitmap(dc, &header, 0, nullptr, (const BITMAPINFO *)&header, DIB_RGB_COLORS);
}

// Where the pixels of a bitmap as a resource holds it begin, or 0 when its
// header does not describe pixels that the bytes hold.
static size_t pixelOffset(const BYTE *dib, size_t size)
{
    if (size < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER header;
    memcpy(&header, dib, sizeof header);
    if (header.biSize < sizeof header || header.biSize > size || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biWidth > 0x7FFF || header.biHeight > 0x7FFF || header.biHeight < -0x7FFF || header.biBitCount == 0 ||
        header.biBitCount > 32)
        return 0;
    size_t colours = header.biClrUsed;
    if (!colours && header.biBitCount <= 8)
        colours = (size_t)1 << header.biBitCount;
    if (colours > 256)
        return 0;
    size_t offset = header.biSize + colours * sizeof(RGBQUAD);
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof header)
        offset += 3 * sizeof(DWORD);
    size_t rows = header.biHeight < 0 ? (size_t)-header.biHeight : (size_t)header.biHeight;
    size_t stride = ((size_t)header.biWidth * header.biBitCount + 31) / 32 * 4;
    size_t needed = header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS ? stride * rows : 1;
    return offset <= size && needed <= size - offset ? offset : 0;
}

// A packed picture made into the same device-dependent bitmap that
// LoadBitmapA would make of it: compatible with the screen.
static HBITMAP unpackPicture(const BYTE *stream, size_t streamSize)
{
    size_t size;
    if (!lzmaDeclaredSize(stream, streamSize, size) || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BYTE *dib = (BYTE *)HeapAlloc(GetProcessHeap(), 0, size);
    if (!dib)
        return nullptr;
    HBITMAP bitmap = nullptr;
    size_t offset;
    if (lzmaDecodeInto(stream, streamSize, dib, size) == 0 && (offset = pixelOffset(dib, size)) != 0) {
        HDC screen = GetDC(nullptr);
        bitmap = CreateDIBitmap(screen, (const BITMAPINFOHEADER *)dib, CBM_INIT, dib + offset,
                                (const BITMAPINFO *)dib, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    HeapFree(GetProcessHeap(), 0, dib);
    return bitmap;
}

HBITMAP loadSkinPicture(HINSTANCE instance, unsigned resourceId)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE));
    if (!found)
        return LoadBitmapA(instance, MAKEINTRESOURCEA(resourceId));
    DWORD size = SizeofResource(instance, found);
    HGLOBAL loaded = size ? LoadResource(instance, found) : nullptr;
    const BYTE *stream = loaded ? (const BYTE *)LockResource(loaded) : nullptr;
    return stream ? unpackPicture(stream, size) : nullptr;
}

namespace {
// The first bytes a decoding gives, up to a bitmap's header.
struct HeaderBytes {
    BITMAPINFOHEADER header;
    size_t have;
};
}

// Enough once the header is in: stopping here spares decoding the pixels.
static unsigned long takeHeader(void *context, const void *bytes, size_t size)
{
    HeaderBytes &read = *(HeaderBytes *)context;
    size_t room = sizeof read.header - read.have;
    size_t taken = size < room ? size : room;
    memcpy((BYTE *)&read.header + read.have, bytes, taken);
    read.have += taken;
    return read.have == sizeof read.header ? ERROR_CANCELLED : 0;
}

bool pictureOneSize(HINSTANCE instance, unsigned resourceId, PictureSize &size)
{
    HeaderBytes read = {};
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE));
    bool packed = found != nullptr;
    if (!found)
        found = FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2));  // RT_BITMAP
    DWORD bytes = found ? SizeofResource(instance, found) : 0;
    HGLOBAL loaded = bytes ? LoadResource(instance, found) : nullptr;
    const BYTE *data = loaded ? (const BYTE *)LockResource(loaded) : nullptr;
    if (!data)
        return false;
    if (packed) {
        // The stream's first kilobyte alone: the header lies in its first
        // bytes, and damage further on does not hide it.
        const DWORD prefixSize = lzmaHeaderSize + 1024;
        BYTE prefix[prefixSize];
        DWORD taken = bytes < prefixSize ? bytes : prefixSize;
        memcpy(prefix, data, taken);
        lzmaDecode(prefix, taken, takeHeader, &read);
    } else if (bytes >= sizeof read.header) {
        memcpy(&read.header, data, sizeof read.header);
        read.have = sizeof read.header;
    }
    if (read.have < sizeof read.header || read.header.biSize < sizeof read.header)
        return false;
    size.width = read.header.biWidth;
    size.height = read.header.biHeight < 0 ? -read.header.biHeight : read.header.biHeight;
    return size.width > 0 && size.height > 0;
}

bool pictureCarried(HINSTANCE instance, unsigned resourceId)
{
    return FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(PICTURE_PACKED_TYPE)) ||
           FindResourceA(instance, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2));  // RT_BITMAP
}

int carriedPictureSets(HINSTANCE instance, int *percents)
{
    int count = 0;
    percents[count++] = 100;
    for (int percent : knownScales)
        if (percent != 100 && pictureCarried(instance, SCALED_PICTURE_ID(IDB_BACKGROUND, percent)))
            percents[count++] = percent;
    return count;
}

static SIZE pictureSize(HBITMAP picture)
{
    BITMAP info = {};
    GetObjectA(picture, sizeof info, &info);
    SIZE size = {info.bmWidth, info.bmHeight};
    return size;
}

// The picture's pixels as 0x00RRGGBB, top row first, or null.
static uint32_t *readPixels(HBITMAP picture, SIZE size)
{
    uint32_t *pixels = (uint32_t *)HeapAlloc(GetProcessHeap(), 0, (size_t)size.cx * size.cy * 4);
    if (!pixels)
        return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    int rows = GetDIBits(screen, picture, 0, size.cy, pixels, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows != size.cy) {
        HeapFree(GetProcessHeap(), 0, pixels);
        return nullptr;
    }
    return pixels;
}

// The larger picture made smaller: each frame of a strip on its own, so no
// frame bleeds into the next. The background and the strip are opaque; the
// other pictures are keyed.
static HBITMAP scaledDown(HBITMAP larger, SIZE target, int frames, bool keyed)
{
    SIZE size = pictureSize(larger);
    if (target.cx <= 0 || target.cy <= 0 || target.cx > size.cx || target.cy > size.cy || frames <= 0)
        return nullptr;
    uint32_t *source = readPixels(larger, size);
    uint32_t *result = (uint32_t *)HeapAlloc(GetProcessHeap(), 0, (size_t)target.cx * target.cy * 4);
    HBITMAP picture = nullptr;
    if (source && result) {
        int sourceFrame = size.cx / frames, targetFrame = target.cx / frames;
        for (int f = 0; f < frames; f++) {
            PixelArea from = {source + f * sourceFrame, sourceFrame, size.cy, size.cx};
            PixelArea to = {result + f * targetFrame, targetFrame, target.cy, target.cx};
            downscaleArea(from, to, keyed);
        }
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = target.cx;
        info.bmiHeader.biHeight = -target.cy;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = GetDC(nullptr);
        picture = CreateDIBitmap(screen, &info.bmiHeader, CBM_INIT, result, &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    if (source)
        HeapFree(GetProcessHeap(), 0, source);
    if (result)
        HeapFree(GetProcessHeap(), 0, result);
    return picture;
}

HBITMAP loadPictureOfSet(HINSTANCE instance, unsigned resourceId, int set, int percent)
{
    if (set < percent)
        return nullptr;
    if (set == 100)
        return loadSkinPicture(instance, resourceId);
    // Every set's pictures are the 1x pictures' sizes at the set's scale.
    PictureSize one = {};
    bool known = pictureOneSize(instance, resourceId, one);
    int frames = resourceId == IDB_SELECTOR_STRIP && known ? one.width / one.height : 1;
    HBITMAP picture = loadSkinPicture(instance, SCALED_PICTURE_ID(resourceId, set));
    if (!picture)
        return nullptr;
    // Without a 1x size to hold it to, a set's picture is taken as it is at
    // its own scale, and cannot be made smaller.
    if (!known) {
        if (set == percent)
            return picture;
        DeleteObject(picture);
        return nullptr;
    }
    SIZE has = pictureSize(picture);
    PictureSize own = scaledPictureSize(one, frames, set);
    if (has.cx != own.width || has.cy != own.height) {
        DeleteObject(picture);
        return nullptr;
    }
    if (set == percent)
        return picture;
    PictureSize wanted = scaledPictureSize(one, frames, percent);
    SIZE target = {wanted.width, wanted.height};
    bool keyed = resourceId != IDB_BACKGROUND && resourceId != IDB_SELECTOR_STRIP;
    HBITMAP smaller = scaledDown(picture, target, frames > 1 ? frames : 1, keyed);
    DeleteObject(picture);
    return smaller;
}

HBITMAP loadPictureAtScale(HINSTANCE instance, unsigned resourceId, int percent)
{
    if (percent == 100)
        return loadSkinPicture(instance, resourceId);
    int carried[knownScaleCount];
    int count = carriedPictureSets(instance, carried);
    int set = pictureSetFor(percent, carried, count);
    // Never enlarged: below its own scale a set is only made smaller.
    if (set < percent)
        return loadSkinPicture(instance, SCALED_PICTURE_ID(resourceId, set));
    return loadPictureOfSet(instance, resourceId, set, percent);
}

int SkinBitmap::acquire(HINSTANCE instance, HDC dc, unsigned id)
{
    // Each scale of a picture is a picture of its own in the cache.
    unsigned key = percent == 100 ? id : (SCALED_PICTURE_ID(id & 0xFFFF, percent) | (id & 0xFFFF0000));
    int shared = cache ? cache->findId(key, set) : -1;
    if (shared >= 0) {
        memoryDC = cache->memoryDCs[shared];
        bitmap = cache->bitmaps[shared];
        width = cache->widths[shared];
        height = cache->heights[shared];
        substitute = cache->substitutes[shared];
        cache->counts[shared]++;
        return 0;
    }

    bitmap = set ? loadPictureOfSet(instance, id & 0xFFFF, set, percent)
                 : loadPictureAtScale(instance, id & 0xFFFF, percent);
    substitute = bitmap == nullptr;
    memoryDC = CreateCompatibleDC(dc);
    if (bitmap) {
        SelectObject(memoryDC, bitmap);
        BITMAP info = {};
        GetObjectA(bitmap, sizeof info, &info);
        width = info.bmWidth;
        height = info.bmHeight;
    } else {
        // No such picture in the image: a blank one of the size the id carries.
        width = id & 0x3FF;
        height = (id >> 16) & 0x3FF;
        bitmap = createBlankBitmap(dc, width, height);
        SelectObject(memoryDC, bitmap);
    }
    imageRect.left = 0;
    imageRect.top = 0;
    imageRect.right = width;
    imageRect.bottom = height;

    // A full cache registers nothing: this bitmap then lives on its own.
    int slot = cache ? cache->freeSlot() : -1;
    if (slot >= 0) {
        cache->resourceIds[slot] = key;
        cache->sets[slot] = set;
        cache->substitutes[slot] = substitute;
        cache->counts[slot] = 1;
        cache->memoryDCs[slot] = memoryDC;
        cache->bitmaps[slot] = bitmap;
        cache->widths[slot] = width;
        cache->heights[slot] = height;
    }
    return 1;
}

// The last owner of a slot deletes its DC and bitmap; a bitmap that no slot
// holds (the cache was full when it was loaded) is this object's alone.
// Afterwards the object holds nothing, so a second release does nothing.
void SkinBitmap::release()
{
    if (!memoryDC && !bitmap)
        return;
    int slot = cache ? cache->findDC(memoryDC) : -1;
    bool last = true;
    if (slot >= 0) {
        cache->counts[slot]--;
        last = cache->counts[slot] == 0;
        if (last)
            cache->resourceIds[slot] = 0;
    }
    if (last) {
        // The DC first, so the bitmap is selected nowhere when it goes.
        if (memoryDC)
            DeleteDC(memoryDC);
        if (bitmap)
            DeleteObject(bitmap);
    }
    memoryDC = nullptr;
    bitmap = nullptr;
}

bool PictureSetHold::take(HINSTANCE instance, HDC dc, const unsigned *ids, int idCount, PictureChoice choice)
{
    release();
    for (int i = 0; i < idCount && i < capacity; i++) {
        SkinBitmap *picture = new (std::nothrow) SkinBitmap(instance, dc, ids[i], &bitmapCache, choice.percent,
                                                            choice.set);
        if (!picture)
            return false;
        pictures[count++] = picture;
        if (picture->substitute)
            return false;
    }
    return count == idCount;
}

bool PictureSetHold::has(int index) const
{
    return index >= 0 && index < count && !pictures[index]->substitute;
}

void PictureSetHold::release()
{
    for (int i = 0; i < count; i++) {
        delete pictures[i];
        pictures[i] = nullptr;
    }
    count = 0;
}

// One cell of the tiling grid along one axis: cell `index` of `size` pixels,
// cut to [low, high); where it lands, where its copy starts in the bitmap and
// how long the copy is (0 or less: nothing to copy).
struct CellSpan {
    int at, source, length;
};

static CellSpan cellSpan(int index, int size, int low, int high)
{
    CellSpan span = {index * size, 0, 0};
    if (span.at < low) {
        span.at = low;
        span.source = low % size;
    }
    span.length = size - span.source;
    if (span.at + span.length > high)
        span.length = high - span.at;
    return span;
}

// Cells of a grid anchored at the DC's origin, so that repainting any part of
// a window gives the same pixels as painting all of it. Cells wholly left of
// or above the rectangle are skipped (the first cell that reaches into it
// covers their part), and no cell reads beyond the bitmap's edge.
void SkinBitmap::tile(HDC destination, int left, int top, int right, int bottom) const
{
    if (!memoryDC || width <= 0 || height <= 0 || right <= left || bottom <= top)
        return;
    int firstColumn = left > 0 ? left / width : 0;
    int firstRow = top > 0 ? top / height : 0;
    for (int r = firstRow; r * height <= bottom; r++) {
        CellSpan row = cellSpan(r, height, top, bottom);
        for (int c = firstColumn; c * width <= right; c++) {
            CellSpan column = cellSpan(c, width, left, right);
            if (column.length > 0 && row.length > 0)
                BitBlt(destination, column.at, row.at, column.length, row.length, memoryDC, column.source, row.source,
                       SRCCOPY);
        }
    }
}

int centreOutColumn(int width, int step)
{
    int middle = width / 2;
    return step % 2 == 0 ? middle + step / 2 : middle - step / 2 - 1;
}

// Pure white is the transparent colour. Drawn straight onto a window, the
// picture grows from its middle column outwards.
void SkinBitmap::drawKeyed(HDC destination, int x, int y, bool direct) const
{
    for (int step = 0; step < width; step++) {
        int column = centreOutColumn(width, step);
        for (int row = 0; row < height; row++) {
            COLORREF colour = 0;
            if (memoryDC) {
                colour = GetPixel(memoryDC, column, row);
                if (colour == 0xFFFFFF)
                    continue;
            }
            if (direct)
                SetPixel(destination, x + column, y + row, colour);
            else
                SetPixelV(destination, x + column, y + row, colour);
        }
    }
}

void SkinBitmap::drawTransparent(HDC destination, int x, int y, int offsetX, int offsetY) const
{
    drawKeyed(destination, x + offsetX, y + offsetY, false);
}

void SkinBitmap::drawTransparentDirect(HDC destination, int x, int y, int offsetX, int offsetY) const
{
    drawKeyed(destination, x + offsetX, y + offsetY, true);
}

// Opaque: one frame of a strip, white included. The caller keeps the end
// column within the bitmap.
void SkinBitmap::drawColumns(HDC destination, int firstColumn, int x, int endColumn, int y) const
{
    for (int i = firstColumn; i < endColumn; i++)
        for (int j = 0; j < height; j++)
            SetPixelV(destination, x + i - firstColumn, y + j, memoryDC ? GetPixel(memoryDC, i, j) : 0);
}

BOOL blitRect(HDC destination, HDC source, const RECT &rect)
{
    return BitBlt(destination, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, rect.left,
                  rect.top, SRCCOPY);
}

void drawString(HDC dc, int x, int y, const wchar_t *text)
{
    ExtTextOutW(dc, x, y, scriptTextOptions(), nullptr, text, (UINT)lstrlenW(text), nullptr);
}

SIZE drawMeasuredString(HDC dc, int x, int y, const wchar_t *text)
{
    enum { longest = 80 };
    INT ends[longest], widths[longest];
    SIZE extent = {};
    int length = lstrlenW(text);
    if (length <= 0)
        return extent;
    // A longer text than any field holds is drawn as it is. Without a count
    // to fit, every unit's end is measured.
    // Right-to-left text is shaped, its units are no glyphs: drawn as it is.
    if (length > longest || scriptTextOptions() ||
        !GetTextExtentExPointW(dc, text, length, 0, nullptr, ends, &extent)) {
        GetTextExtentPoint32W(dc, text, length, &extent);
        ExtTextOutW(dc, x, y, scriptTextOptions(), nullptr, text, (UINT)length, nullptr);
        return extent;
    }
    for (int i = 0; i < length; i++)
        widths[i] = ends[i] - (i ? ends[i - 1] : 0);
    ExtTextOutW(dc, x, y, scriptTextOptions(), nullptr, text, (UINT)length, widths);
    return extent;
}

// The system places the text from its own advances, shaped as it draws them.
void drawStringEndingAt(HDC dc, int right, int y, const wchar_t *text)
{
    UINT kept = SetTextAlign(dc, TA_RIGHT | TA_TOP | TA_NOUPDATECP);
    ExtTextOutW(dc, right, y, scriptTextOptions(), nullptr, text, (UINT)lstrlenW(text), nullptr);
    SetTextAlign(dc, kept);
}

void drawLineText(HDC dc, const RECT &line, const wchar_t *text, bool alignRight)
{
    if (alignRight)
        drawStringEndingAt(dc, line.right, line.top, text);
    else
        drawString(dc, line.left, line.top, text);
}

// Each argument counts as a signed 16-bit value; the sums are formed in 32
// bits.
RECT *makeRect(RECT *rect, int x, int y, int width, int height)
{
    int left = (short)x, top = (short)y;
    rect->left = left;
    rect->top = top;
    rect->right = left + (short)width;
    rect->bottom = top + (short)height;
    return rect;
}
