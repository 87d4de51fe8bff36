#pragma once
#include <windows.h>
#include <stddef.h>

// The widths of the payload's plug-in images, found by the build: for each
// item that is a program image (a DLL such as an .8bf) its resource name and
// its width, as NUL-ended texts, "32" or "64" after the name, with an
// empty text after the last. Items that are no program image (textures,
// preset blocks) are not listed and have no width.
struct PayloadWidths {
    const char *table = nullptr;
    size_t size = 0;

    // The table of the module's payload; none when the module has none.
    void load(HMODULE module);
    // 32 or 64 for a listed item (names compared without case, as the
    // resource functions do), noWidth for any other.
    int widthOf(const char *resourceName) const;
    // The set of the listed items' widths.
    unsigned widths() const;
    // Whether the item goes into a folder of an editor of that width
    // (noWidth: not known): not when it is an image of another width.
    bool fitsFolder(const char *resourceName, int folderWidth) const;
};

extern PayloadWidths payloadWidths;
