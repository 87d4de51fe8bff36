#!/usr/bin/env python3
"""Writes an icon of one colour, with a 32 x 32 and a 16 x 16 image (32-bit
bitmaps), or only the sizes given: make_test_icon.py FILE RRGGBB [SIZE...]"""
import struct
import sys


def image(size, rgb):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes((rgb[2], rgb[1], rgb[0], 255)) * (size * size)
    mask = bytes(((size + 31) // 32 * 4) * size)
    return header + pixels + mask


def main():
    path, colour = sys.argv[1], bytes.fromhex(sys.argv[2])
    sizes = [int(s) for s in sys.argv[3:]] or [32, 16]
    images = [image(s, colour) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main()
