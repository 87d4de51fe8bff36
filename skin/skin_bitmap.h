// Pictures of the skin: the shared, reference-counted cache of resource
// bitmaps and the pixel-level drawing primitives. Plain GDI throughout: every
// pixel goes through GetPixel and SetPixel/SetPixelV, areas through BitBlt.
#pragma once
#include <windows.h>
#include "skin_scale.h"

// One slot is entry i of every table. A count of 0 marks the slot free; an
// id of 0 marks one whose bitmap was deleted.
struct BitmapCache {
    enum { capacity = 50 };
    unsigned resourceIds[capacity];
    int sets[capacity];          // the set asked for (0: the scale's own)
    bool substitutes[capacity];  // a blank stands in for a picture not had
    int counts[capacity];
    int widths[capacity];
    int heights[capacity];
    HDC memoryDCs[capacity];
    HBITMAP bitmaps[capacity];

    BitmapCache() { reset(); }
    void reset();
    int findId(unsigned id, int set = 0) const;  // live slot of that id and set, or -1
    int findDC(HDC memoryDC) const;   // live slot of that memory DC, or -1
    int freeSlot() const;             // lowest free slot, or -1
};

extern BitmapCache bitmapCache;

// A bitmap resource of the program's image, held in a memory DC for its whole
// life and shared through the cache with every other SkinBitmap of its id.
// The id's low 16 bits name the resource; when there is none, a substitute
// of width (id & 0x3FF) and height ((id >> 16) & 0x3FF) takes its place.
struct SkinBitmap {
    int width;
    int height;
    HDC memoryDC;
    int loaded;          // 1: loaded or made here, 0: shared from a slot
    HBITMAP bitmap;
    RECT imageRect;
    BitmapCache *cache;  // the cache it registers in

    int percent;         // the scale it is drawn at
    int set;             // the carried set it comes from; 0: the one the scale draws from
    bool substitute;     // the image gave no such picture: a blank one of the id's size

    SkinBitmap(HINSTANCE instance, HDC dc, unsigned id, BitmapCache *cache = &bitmapCache, int percent = 100,
               int set = 0);
    ~SkinBitmap();
    SkinBitmap(const SkinBitmap &) = delete;
    SkinBitmap &operator=(const SkinBitmap &) = delete;

    int acquire(HINSTANCE instance, HDC dc, unsigned id);
    void release();

    void tile(HDC destination, int left, int top, int right, int bottom) const;
    void drawTransparent(HDC destination, int x, int y, int offsetX, int offsetY) const;
    void drawTransparentDirect(HDC destination, int x, int y, int offsetX, int offsetY) const;
    void drawColumns(HDC destination, int firstColumn, int x, int endColumn, int y) const;

private:
    void drawKeyed(HDC destination, int x, int y, bool direct) const;
};

// A picture of the module: the packed bitmap of that id when there is one
// (decoded and made into a bitmap compatible with the screen), else the
// bitmap resource; null when neither can be had.
HBITMAP loadSkinPicture(HINSTANCE instance, unsigned resourceId);

// Whether the module carries a picture of that id, packed or plain.
bool pictureCarried(HINSTANCE instance, unsigned resourceId);

// The scales whose picture sets the module carries, found by probing the
// background's scaled ids (packed or plain); 100 always. Room for
// knownScaleCount; returns the count.
int carriedPictureSets(HINSTANCE instance, int *percents);

// The 1x size of a picture of the module from its header alone (a packed
// one decodes no further than its first piece); false when there is none
// that reads.
bool pictureOneSize(HINSTANCE instance, unsigned resourceId, PictureSize &size);

// A picture of one carried set at the scale: the set's own at its own scale,
// or made smaller to the 1x size at a smaller scale (a strip of square frames
// frame by frame); at 100 the 1x picture itself. Null when it cannot be
// unpacked, when it has not its set's size (its 1x size at the set's scale),
// or when the set is smaller than the scale: a picture is never enlarged.
HBITMAP loadPictureOfSet(HINSTANCE instance, unsigned resourceId, int set, int percent);

// A picture of the module at the scale: its set's own when carried, else
// the nearest larger set's scaled down to the 1x size at the scale (a strip
// of square frames frame by frame); 100 is the 1x picture itself.
HBITMAP loadPictureAtScale(HINSTANCE instance, unsigned resourceId, int percent);

// The pictures of one way to draw, held in the cache while a screen is made
// of them: whether they can be had is known before anything is replaced,
// and the screen's own pictures then share these instead of unpacking them
// again.
struct PictureSetHold {
    enum { capacity = 8 };
    SkinBitmap *pictures[capacity];
    int count;

    PictureSetHold() : pictures(), count(0) {}
    ~PictureSetHold() { release(); }
    PictureSetHold(const PictureSetHold &) = delete;
    PictureSetHold &operator=(const PictureSetHold &) = delete;

    // The pictures of the ids in order, until one cannot be had; true when
    // every one came from the image. What it held before is let go first.
    bool take(HINSTANCE instance, HDC dc, const unsigned *ids, int idCount, PictureChoice choice);
    bool has(int index) const;  // picture `index` came from the image
    void release();
};

// The source column that step `step` of a colour-keyed copy visits: the
// middle column first, then one to the left and one to the right in turn.
int centreOutColumn(int width, int step);

BOOL blitRect(HDC destination, HDC source, const RECT &rect);
// Texts reach GDI as UTF-16, whatever the code pages: the ANSI calls would
// paint in the system's code page, not the process's.
void drawString(HDC dc, int x, int y, const wchar_t *text);
// The text placed unit by unit at the widths GDI measures, so it lies
// within that measure, which is returned: Wine's own placement runs a pixel
// past it every few characters. For a text whose place a focus mark or a
// hit test follows.
SIZE drawMeasuredString(HDC dc, int x, int y, const wchar_t *text);
// The text ending at `right`, in the reading order drawString gives it:
// a right-to-left screen's texts end where left to right they start.
void drawStringEndingAt(HDC dc, int right, int y, const wchar_t *text);
// A line's text (a status line's): from its left edge, or right-aligned
// ending at its right edge.
void drawLineText(HDC dc, const RECT &line, const wchar_t *text, bool alignRight);
RECT *makeRect(RECT *rect, int x, int y, int width, int height);
