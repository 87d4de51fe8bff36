// The width of a program image: an image editor loads only plug-ins built
// for its own width, and a program of one width sees its own registry view.
// ARM64 is a third width: a native ARM64 editor loads ARM64 plug-ins alone,
// and shares the 64-bit registry view with the x64 editors.
#pragma once

enum { noWidth = 0, width32 = 32, width64 = 64, widthArm64 = 0xAA64 };

// Sets of widths, as bits; 0 is the empty set.
enum { widthSet32 = 1, widthSet64 = 2, widthSetArm64 = 4 };

inline unsigned widthSetOf(int width)
{
    return width == width32 ? widthSet32 : width == width64 ? widthSet64 : width == widthArm64 ? widthSetArm64 : 0;
}

// The machine field of a PE file header. ARM64X images hold the ARM64
// value, ARM64EC images the x64 one: the loader takes them so.
constexpr unsigned short machineUnknown = 0;
constexpr unsigned short machineI386 = 0x014C;
constexpr unsigned short machineAmd64 = 0x8664;
constexpr unsigned short machineArm64 = 0xAA64;

inline int widthOfMachine(unsigned short machine)
{
    return machine == machineI386    ? width32
           : machine == machineAmd64 ? width64
           : machine == machineArm64 ? widthArm64
                                     : noWidth;
}

// The images a folder takes, on a Windows of that native machine, for the
// editors recorded in the registry view of `editorWidth` (noWidth: both
// views, or not known) whose executables are of the widths in `hostImages`
// (0: none known). Only on ARM64 do the executables decide, and only for the
// view their editors share: an ARM64 editor gets the ARM64 image, an x64 one
// the x64 image. A view with no known executable takes every image an
// editor recording there could load. Elsewhere an ARM64 image goes nowhere.
inline unsigned folderImages(unsigned short nativeMachine, int editorWidth, unsigned hostImages)
{
    bool view32 = editorWidth != width64, view64 = editorWidth != width32;
    if (nativeMachine != machineArm64)
        return (view32 ? unsigned(widthSet32) : 0u) | (view64 ? unsigned(widthSet64) : 0u);
    const unsigned any64 = widthSet64 | widthSetArm64;
    unsigned images = view32 ? unsigned(widthSet32) : 0u;
    if (view64)
        images |= (hostImages & any64) ? (hostImages & any64) : any64;
    return images;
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
