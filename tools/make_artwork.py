#!/usr/bin/env python3
"""Draws the installer's pictures and writes them into resources/.

usage: make_artwork.py [RESOURCES_DIR]

Deterministic: running it again gives the same bytes.
"""
import os
import struct
import sys


def bmp_rows_24(pixels, width, height):
    """Bottom-up 24-bit rows, each padded to four bytes."""
    pad = (4 - (width * 3) % 4) % 4
    out = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = pixels[y][x]
            out += bytes((b, g, r))
        out += b"\0" * pad
    return bytes(out)


def icon_image(size):
    """A gold-on-blue 'T' tile: the maker's mark."""
    px = [[(0, 0, 0)] * size for _ in range(size)]
    mask = [[1] * size for _ in range(size)]
    r = size // 6
    for y in range(size):
        for x in range(size):
            # rounded square
            dx = max(r - x, x - (size - 1 - r), 0)
            dy = max(r - y, y - (size - 1 - r), 0)
            if dx * dx + dy * dy > r * r:
                continue
            mask[y][x] = 0
            t = y / (size - 1)
            px[y][x] = (int(24 + 30 * t), int(60 + 50 * t), int(140 + 70 * t))
    bar = max(2, size // 6)
    top = size // 4
    for y in range(top, top + bar):
        for x in range(size // 5, size - size // 5):
            px[y][x] = (240, 196, 64)
    for y in range(top, size - size // 5):
        for x in range(size // 2 - bar // 2, size // 2 - bar // 2 + bar):
            px[y][x] = (240, 196, 64)
    return px, mask


def ico_entry(size):
    px, mask = icon_image(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    xor = bmp_rows_24(px, size, size)
    row_bytes = ((size + 31) // 32) * 4
    andmask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(size):
            if mask[y][x]:
                row[x // 8] |= 0x80 >> (x % 8)
        andmask += row
    return header + xor + bytes(andmask)


def write_icon(path, sizes=(32, 16)):
    images = [ico_entry(s) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 24, len(img), offset)
        offset += len(img)
    for img in images:
        out += img
    with open(path, "wb") as f:
        f.write(out)


def main():
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    write_icon(os.path.join(outdir, "main_icon.ico"))


if __name__ == "__main__":
    main()
