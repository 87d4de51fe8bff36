#pragma once
#include <windows.h>
#include <stddef.h>

// The widths of the payload's plug-in images, found by the build: for each
// item that is a program image (a DLL such as an .8bf) its resource name and
// its width, as NUL-ended texts, "32", "64" or "arm64" after the name, with an
// empty text after the last. Items that are no program image (textures,
// preset blocks) are not listed and have no width.
struct PayloadWidths {
    const char *table = nullptr;
    size_t size = 0;

    // The table of the module's payload; none when the module has none.
    void load(HMODULE module);
    // width32, width64 or widthArm64 for a listed item (names compared
    // without case, as the resource functions do), noWidth for any other.
    int widthOf(const char *resourceName) const;
    // The set of the listed items' widths.
    unsigned widths() const;
    // Whether the item goes into a folder that takes the images of that set
    // of widths (folderImages): not when it is an image of another width.
    bool fitsFolder(const char *resourceName, unsigned folderImages) const;
};

extern PayloadWidths payloadWidths;
