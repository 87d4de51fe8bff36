// The width of a program image: an image editor loads only plug-ins built
// for its own width, and a program of one width sees its own registry view.
#pragma once

enum { noWidth = 0, width32 = 32, width64 = 64 };

// Sets of widths, as bits; 0 is the empty set.
enum { widthSet32 = 1, widthSet64 = 2 };

inline unsigned widthSetOf(int width)
{
    return width == width32 ? widthSet32 : width == width64 ? widthSet64 : 0;
}

// The installer's own width, and the other one.
inline int ownWidth()
{
    return sizeof(void *) == 8 ? width64 : width32;
}
inline int otherWidth()
{
    return sizeof(void *) == 8 ? width32 : width64;
}
