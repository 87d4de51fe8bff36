#!/usr/bin/env python3
"""Checks a maker's artwork folder before the build embeds it.

usage: check_artwork.py FOLDER
       check_artwork.py --icon FILE

The screen needs, under the names resources/ uses: background.bmp (24 bits
per pixel, at least 500 x 292; its size sets the window's and moves the
layout), exit.bmp 58 x 19, install.bmp 60 x 19, finish.bmp 60 x 19 and
logo.bmp 40 x 40 (pure white shows the background through), selector.bmp
52 x 13 (four square frames of 13 x 13), all uncompressed 24-bit bitmaps,
and hand.cur, a 32 x 32 cursor. Prints every problem found, one a line, and
exits 1 when there is any.

--icon checks one icon file: a valid .ico whose images include a 32 x 32 and
a 16 x 16 one (the window's and the title bar's).
"""
import os
import struct
import sys

# name: (exact width, exact height); None for the background's minimum.
BITMAPS = {
    "background.bmp": None,
    "exit.bmp": (58, 19),
    "install.bmp": (60, 19),
    "finish.bmp": (60, 19),
    "logo.bmp": (40, 40),
    "selector.bmp": (52, 13),
}
BACKGROUND_MIN = (500, 292)
CURSOR = "hand.cur"


def bitmap_problem(path, size):
    with open(path, "rb") as f:
        head = f.read(54)
        total = os.fstat(f.fileno()).st_size
    if len(head) < 54 or head[:2] != b"BM":
        return "not a BMP file"
    offset, = struct.unpack_from("<I", head, 10)
    header_size, width, height, planes, depth, compression = struct.unpack_from("<IiiHHI", head, 14)
    if header_size < 40:
        return "an old-style BMP header; save it as a Windows BMP"
    if depth != 24 or compression != 0:
        return "%d bits per pixel%s; it must be an uncompressed 24-bit BMP" % (
            depth, ", compressed" if compression else "")
    height = abs(height)
    if offset + ((width * 3 + 3) // 4 * 4) * height > total:
        return "cut short: its pixels do not fit in the file"
    if size is None:
        if width < BACKGROUND_MIN[0] or height < BACKGROUND_MIN[1]:
            return "%d x %d; the background must be at least %d x %d" % ((width, height) + BACKGROUND_MIN)
    elif (width, height) != size:
        return "%d x %d; it must be %d x %d" % ((width, height) + size)
    return None


def cursor_problem(path):
    with open(path, "rb") as f:
        data = f.read(22)
    if len(data) < 22:
        return "not a cursor file"
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 2 or count < 1:
        return "not a cursor file (.cur)"
    width, height = data[6] or 256, data[7] or 256
    if (width, height) != (32, 32):
        return "%d x %d; it must be 32 x 32" % (width, height)
    return None


def icon_problem(path):
    """Why the file is no icon the installer can carry; None when it is."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 6:
        return "not an icon file (.ico)"
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    if reserved != 0 or kind != 1 or count < 1 or len(data) < 6 + 16 * count:
        return "not an icon file (.ico)"
    sizes = set()
    for i in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if size == 0 or offset + size > len(data):
            return "cut short: image %d of %d does not fit in the file" % (i + 1, count)
        image = data[offset:offset + size]
        # Each image is a PNG or a BITMAPINFOHEADER followed by its pixels.
        if not image.startswith(b"\x89PNG") and (len(image) < 40 or struct.unpack_from("<I", image, 0)[0] != 40):
            return "image %d of %d is neither a bitmap nor a PNG" % (i + 1, count)
        sizes.add((width or 256, height or 256))
    missing = [s for s in ((32, 32), (16, 16)) if s not in sizes]
    if missing:
        have = ", ".join("%d x %d" % s for s in sorted(sizes))
        return "it holds %s; it needs a %s image as well" % (
            have, " and a ".join("%d x %d" % s for s in missing))
    return None


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--icon":
        problem = icon_problem(sys.argv[2]) if os.path.isfile(sys.argv[2]) else "missing"
        if problem:
            print(problem)
        sys.exit(1 if problem else 0)
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    problems = []
    for name in list(BITMAPS) + [CURSOR]:
        path = os.path.join(folder, name)
        if not os.path.isfile(path):
            problems.append("%s: missing" % name)
            continue
        problem = cursor_problem(path) if name == CURSOR else bitmap_problem(path, BITMAPS[name])
        if problem:
            problems.append("%s: %s" % (name, problem))
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
