#!/usr/bin/env python3
"""Writes the pictures of the skin tests and of the skin demo.

usage: make_skin_art.py OUTPUT_DIR

The test pictures follow the pixel rules of skin_test_art.h exactly; the
demo pictures only have to look right. Deterministic: the same bytes every
run.
"""
import os
import struct
import sys

WHITE = (255, 255, 255)


def write_bmp(path, width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b) with y downwards."""
    pad = (4 - (width * 3) % 4) % 4
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = pixel(x, y)
            rows += bytes((b, g, r))
        rows += b"\0" * pad
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(head + info + rows)


def write_hand_cursor(path):
    """32 x 32 monochrome pointing hand, hot spot (13, 10)."""
    shape = [
        "             ##",
        "            #..#",
        "            #..#",
        "            #..#",
        "            #..#",
        "            #..###",
        "            #..#..###",
        "            #..#..#..##",
        "         ## #..#..#..#.#",
        "        #..##........#..#",
        "        #...#...........#",
        "         #..............#",
        "          #.............#",
        "          #............#",
        "           #...........#",
        "           #..........#",
        "            #.........#",
        "            ##########",
    ]
    size = 32
    xor_rows, and_rows = [], []
    for y in range(size):
        line = shape[y] if y < len(shape) else ""
        xor_bits, and_bits = 0, (1 << size) - 1
        for x in range(size):
            c = line[x] if x < len(line) else " "
            bit = 1 << (size - 1 - x)
            if c != " ":
                and_bits &= ~bit
                if c == ".":
                    xor_bits |= bit
        xor_rows.append(struct.pack(">I", xor_bits))
        and_rows.append(struct.pack(">I", and_bits))
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = info + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    head = struct.pack("<HHH", 0, 2, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 13, 10, len(image), 22)
    with open(path, "wb") as f:
        f.write(head + image)


# Test pictures: see skin_test_art.h.
KEYED = [
    [0xFFFFFF, 0xFEFFFF, 0x000000, 0xFFFFFE],
    [0x7F7F7F, 0xFFFFFF, 0xFFFEFF, 0x010101],
]


def colorref(value):
    """A COLORREF (0x00BBGGRR) as (r, g, b)."""
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


def button_border(x, y):
    return x == 0 or y == 0 or x == 59 or y == 18


def write_test_art(out):
    write_bmp(os.path.join(out, "skin_art_tile.bmp"), 50, 50, lambda x, y: (5 * x, 5 * y, 0x40))
    write_bmp(os.path.join(out, "skin_art_five.bmp"), 5, 3, lambda x, y: (40 * x + 10, 50 * y + 10, 0x20))
    write_bmp(os.path.join(out, "skin_art_keyed.bmp"), 4, 2, lambda x, y: colorref(KEYED[y][x]))
    write_bmp(os.path.join(out, "skin_art_white.bmp"), 6, 4, lambda x, y: WHITE)
    write_bmp(os.path.join(out, "skin_art_strip.bmp"), 52, 13,
              lambda x, y: WHITE if (x, y) == (30, 5) else (4 * x + 3, 16 * y + 5, 0x60))
    write_bmp(os.path.join(out, "skin_art_button.bmp"), 60, 19,
              lambda x, y: WHITE if button_border(x, y) else (4 * x, 12 * y, 0xA0))
    write_bmp(os.path.join(out, "skin_art_button_down.bmp"), 60, 19,
              lambda x, y: WHITE if button_border(x, y) else (200, 30 + y, 30 + x))
    write_bmp(os.path.join(out, "skin_art_background.bmp"), 32, 32, lambda x, y: (8 * x, 8 * y, 0x30))
    write_hand_cursor(os.path.join(out, "skin_art_hand.cur"))


# Demo pictures.
GLYPHS = {
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "I": ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
}


def text_mask(text):
    """The set of lit pixels of text in the 7-row pixel font, and its width."""
    lit, x = set(), 0
    for ch in text:
        rows = GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, c in enumerate(row):
                if c == "#":
                    lit.add((x + gx, gy))
        x += len(rows[0]) + 1
    return lit, x - 1


def demo_button(text, top, bottom):
    """60 x 19, rounded; white corners are transparent."""
    lit, text_width = text_mask(text)
    ox, oy = (60 - text_width) // 2, 6

    def pixel(x, y):
        corner = min(x, 59 - x) + min(y, 18 - y)
        if corner < 2:
            return WHITE
        if x in (0, 59) or y in (0, 18) or corner == 2:
            return (30, 40, 60)
        if (x - ox, y - oy) in lit:
            return (250, 250, 235)
        t = y / 18
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
    return pixel


def demo_background(x, y):
    if (x + y) % 32 == 0 or (x - y) % 32 == 0:
        return (150, 176, 206)
    return (104 + (x + y) % 12, 128 + (x * 3 + y) % 10, 164 + (y % 32) // 2)


def demo_check(x, y):
    """Four 13 x 13 frames: off, off pressed, on, on pressed."""
    frame, fx = divmod(x, 13)
    if fx in (0, 12) or y in (0, 12):
        return (20, 20, 30)
    pressed = frame in (1, 3)
    fill = (170, 170, 180) if pressed else (245, 245, 250)
    if frame >= 2:
        tick = {(3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4),
                (3, 7), (4, 8), (5, 9), (6, 8), (7, 7), (8, 6), (9, 5)}
        if (fx, y) in tick:
            return (20, 120, 40)
    return fill


def demo_logo(x, y):
    dx, dy = x - 19.5, y - 19.5
    d = dx * dx + dy * dy
    if d > 19 * 19:
        return WHITE
    if abs(dx) < 3 and -12 < dy < 12 or abs(dy + 10) < 3 and abs(dx) < 11:
        return (240, 196, 64)
    return (30, 70 + int(d) // 8, 160)


def write_demo_art(out):
    write_bmp(os.path.join(out, "skin_demo_background.bmp"), 64, 64, demo_background)
    write_bmp(os.path.join(out, "skin_demo_install.bmp"), 60, 19, demo_button("INSTALL", (90, 160, 90), (30, 90, 40)))
    write_bmp(os.path.join(out, "skin_demo_exit.bmp"), 60, 19, demo_button("EXIT", (190, 100, 90), (120, 40, 30)))
    write_bmp(os.path.join(out, "skin_demo_check.bmp"), 52, 13, demo_check)
    write_bmp(os.path.join(out, "skin_demo_logo.bmp"), 40, 40, demo_logo)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_test_art(out)
    write_demo_art(out)


if __name__ == "__main__":
    main()
