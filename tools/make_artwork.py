#!/usr/bin/env python3
"""Draws the installer's pictures and writes them into resources/.

usage: make_artwork.py [--maker NAME] [--product TEXT] [--size WIDTHxHEIGHT] [--scales LIST] [--worded-buttons]
                       [RESOURCES_DIR]

Draws every picture at 1x, 1.25x, 1.5x, 2x and 2.5x (--scales names fewer):
NAME.bmp is the 1x picture, NAME@1.25x.bmp ... NAME@2.5x.bmp the others,
hand.cur and hand@2x.cur ... likewise. Each scale is drawn at that scale, its
shapes, lettering and pixel-font words alike; a picture of W x H at 1x is
round(W x scale) x round(H x scale) (halves up), the selector strip four
square frames of round(13 x scale).

--size draws a background of another size (at least 500x292) for a maker's
own artwork folder: the bottom strip and the buttons follow its bottom and
right edges, as the screen's layout does.

--maker draws the maker's name in place of "Tarnwick" and its first letter
as the monogram of the logo and the icon; --product draws the product's
name in place of "Glimmerock". Their lettering is drawn with Pillow
(Debian's python3-pil) in DejaVu Sans (fonts-dejavu-core; the monogram in
its bold face), in the
places, sizes and colours of the default set's; a name too long for the
panel is drawn smaller. Without them the default set is drawn, byte for
byte the pictures in resources/.

Writes background.bmp (222), exit.bmp (203), install.bmp (219),
finish.bmp (220), logo.bmp (213), selector.bmp (128), hand.cur (120), their
scaled sets and main_icon.ico. The buttons are wordless: the installer
draws each button's word in the user's language. --worded-buttons draws the
English words into them instead, for an installer that carries English
alone (TARNWICK_WORDED_BUTTONS). The default set adds exit-en.bmp,
install-en.bmp and finish-en.bmp, its worded 1x buttons, from which the
kit's English screen at 1x is drawn; its 1x background alone carries the
line "filter plug-in setup", and subtitle-panel.bmp is that place without
it (where the installer draws the line in another language). A maker's set
has no such line. Standard library only; running it again
gives the same bytes.

The pictures are drawn with a small anti-aliasing rasteriser: shapes are
sampled on a sub-pixel grid and the coverage blends a colour onto the canvas.
The default set's large lettering uses a hand-made stroke font, the button
words a hand-made pixel font.
"""
import argparse
import math
import os
import shutil
import signal
import struct
import sys
import tempfile

# ---------------------------------------------------------------- palette

NAVY_DEEP = (9, 22, 54)
NAVY = (18, 44, 102)
BLUE = (36, 84, 168)
BLUE_LIGHT = (92, 146, 222)
ICE = (196, 220, 250)
GOLD_LIGHT = (255, 228, 150)
GOLD = (242, 192, 72)
GOLD_DEEP = (190, 128, 26)
PAPER_TOP = (250, 251, 253)
PAPER_BOTTOM = (232, 237, 245)
NEAR_WHITE = (254, 254, 254)
TRANSPARENT = (255, 255, 255)

# Screen geometry of the 500 x 292 background (where the program draws);
# set_size moves what follows the bottom and right edges.
WIDTH, HEIGHT = 500, 292
PANEL_BOTTOM = 192          # brand panel: upper-left block
PANEL_TOP_RIGHT = 262       # its right edge leans: x at the top ...
PANEL_BOTTOM_RIGHT = 238    # ... and x at the bottom
STRIP_TOP = 264             # dark strip with the status line and buttons
SELECTOR_AT = (310, 100)
LOGO_AT = (6, 6)
BUTTON_ROW = 271
EXIT_AT, INSTALL_AT, FINISH_AT = (437, BUTTON_ROW), (375, BUTTON_ROW), (435, BUTTON_ROW)


def set_size(width, height):
    global WIDTH, HEIGHT, STRIP_TOP, BUTTON_ROW, EXIT_AT, INSTALL_AT, FINISH_AT
    WIDTH, HEIGHT = width, height
    STRIP_TOP = height - 28
    BUTTON_ROW = height - 21
    EXIT_AT, INSTALL_AT, FINISH_AT = (width - 63, BUTTON_ROW), (width - 125, BUTTON_ROW), (width - 65, BUTTON_ROW)


# ---------------------------------------------------------------- scales
# Each set is drawn at its own scale: the geometry above is in 1x pixels,
# and a scaled set draws every shape, word and letter at PERCENT of it. A
# whole 1x length n (a picture's size, a position) is round(n * scale),
# halves up, in whole numbers: as the installer can compute it.

SCALES = (100, 125, 150, 200, 250)
PERCENT = 100
S = 1.0


def set_scale(percent):
    global PERCENT, S
    PERCENT, S = percent, percent / 100.0


def px(n):
    """A whole 1x length or position at the set's scale."""
    return (n * PERCENT + 50) // 100


def scale_suffix(percent):
    """'' at 1x, else '@1.25x', '@1.5x', '@2x', ...: the files' names."""
    if percent == 100:
        return ""
    return "@%sx" % ("%d.%02d" % divmod(percent, 100)).rstrip("0").rstrip(".")


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def clamp01(t):
    return 0.0 if t < 0 else 1.0 if t > 1 else t


def smooth(t):
    t = clamp01(t)
    return t * t * (3 - 2 * t)


# ---------------------------------------------------------------- canvas


class Canvas:
    """RGB picture with float channels; rows top-down."""

    def __init__(self, width, height, fill=(0, 0, 0)):
        self.width = width
        self.height = height
        self.rows = [[tuple(map(float, fill)) for _ in range(width)] for _ in range(height)]

    def get(self, x, y):
        return self.rows[y][x]

    def put(self, x, y, color):
        self.rows[y][x] = color

    def blend(self, x, y, color, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            self.rows[y][x] = mix(self.rows[y][x], color, alpha if alpha < 1 else 1.0)

    def shade(self, fn):
        """Every pixel from fn(x, y)."""
        for y in range(self.height):
            row = self.rows[y]
            for x in range(self.width):
                row[x] = fn(x, y)

    def crop(self, x0, y0, width, height):
        out = Canvas(width, height)
        for y in range(height):
            out.rows[y] = list(self.rows[y0 + y][x0:x0 + width])
        return out

    def bytes_rgb(self):
        """(r, g, b) integer rows, rounded and clamped."""
        def q(v):
            v = int(v + 0.5)
            return 0 if v < 0 else 255 if v > 255 else v
        return [[(q(c[0]), q(c[1]), q(c[2])) for c in row] for row in self.rows]


class Mask:
    """Coverage of shapes over a canvas region, sampled SS x SS per pixel.

    Coordinates are canvas pixels; pixel (x, y) covers [x, x+1) x [y, y+1).
    Shapes set samples to 1 (or clear them with value 0, to cut holes).
    """

    def __init__(self, x0, y0, width, height, ss=4):
        self.x0, self.y0 = int(x0), int(y0)
        self.width, self.height = int(width), int(height)
        self.ss = ss
        self.sw = self.width * ss
        self.sh = self.height * ss
        self.bits = bytearray(self.sw * self.sh)

    # sample i lies at x0 + (i + 0.5) / ss
    def _first(self, v, origin):
        return int(math.ceil((v - origin) * self.ss - 0.5))

    def _span(self, lo, hi, origin, count):
        i0 = max(0, self._first(lo, origin))
        i1 = min(count, self._first(hi, origin))
        return i0, i1

    def _pos(self, i, origin):
        return origin + (i + 0.5) / self.ss

    def capsule(self, ax, ay, bx, by, r, cap_a=True, cap_b=True, clip=None, value=1):
        """A stroke from a to b of radius r; an end without cap is cut square."""
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy
        r2 = r * r
        j0, j1 = self._span(min(ay, by) - r, max(ay, by) + r, self.y0, self.sh)
        i0, i1 = self._span(min(ax, bx) - r, max(ax, bx) + r, self.x0, self.sw)
        if clip is not None:
            c0, c1 = self._span(clip[0], clip[1], self.y0, self.sh)
            j0, j1 = max(j0, c0), min(j1, c1)
        bits, sw = self.bits, self.sw
        for j in range(j0, j1):
            sy = self._pos(j, self.y0)
            base = j * sw
            for i in range(i0, i1):
                sx = self._pos(i, self.x0)
                t = ((sx - ax) * dx + (sy - ay) * dy) / l2 if l2 else 0.0
                if t < 0:
                    if not cap_a:
                        continue
                    t = 0.0
                elif t > 1:
                    if not cap_b:
                        continue
                    t = 1.0
                px = ax + t * dx - sx
                py = ay + t * dy - sy
                if px * px + py * py <= r2:
                    bits[base + i] = value

    def polyline(self, pts, r, caps=False, clip=None, value=1):
        """Round joins inside; the two ends square unless caps."""
        n = len(pts) - 1
        for k in range(n):
            (ax, ay), (bx, by) = pts[k], pts[k + 1]
            self.capsule(ax, ay, bx, by, r, caps or k > 0, caps or k < n - 1, clip, value)

    def polygon(self, pts, value=1):
        """Even-odd fill."""
        n = len(pts)
        ys = [p[1] for p in pts]
        j0, j1 = self._span(min(ys), max(ys), self.y0, self.sh)
        fill = bytes([value])
        for j in range(j0, j1):
            sy = self._pos(j, self.y0)
            xs = []
            for k in range(n):
                x1, y1 = pts[k]
                x2, y2 = pts[(k + 1) % n]
                if (y1 <= sy < y2) or (y2 <= sy < y1):
                    xs.append(x1 + (sy - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            base = j * self.sw
            for k in range(0, len(xs) - 1, 2):
                i0, i1 = self._span(xs[k], xs[k + 1], self.x0, self.sw)
                if i1 > i0:
                    self.bits[base + i0:base + i1] = fill * (i1 - i0)

    def ellipse(self, cx, cy, rx, ry, value=1):
        j0, j1 = self._span(cy - ry, cy + ry, self.y0, self.sh)
        fill = bytes([value])
        for j in range(j0, j1):
            t = (self._pos(j, self.y0) - cy) / ry
            if t * t >= 1:
                continue
            half = rx * math.sqrt(1 - t * t)
            i0, i1 = self._span(cx - half, cx + half, self.x0, self.sw)
            if i1 > i0:
                base = j * self.sw
                self.bits[base + i0:base + i1] = fill * (i1 - i0)

    def rounded_rect(self, x0, y0, x1, y1, radius, value=1):
        self.polygon(rounded_rect_points(x0, y0, x1, y1, radius), value)

    def coverage(self):
        """Yields (x, y, alpha) for every pixel with some coverage."""
        s, sw, bits = self.ss, self.sw, self.bits
        area = float(s * s)
        for y in range(self.height):
            rows = [(y * s + k) * sw for k in range(s)]
            # Only the span between a row's first and last sample set: a
            # shape is small beside the mask at large scales.
            first, last = sw, -1
            for base in rows:
                i = bits.find(1, base, base + sw)
                if i >= 0:
                    first = min(first, i - base)
                    last = max(last, bits.rfind(1, base, base + sw) - base)
            if last < 0:
                continue
            for x in range(first // s, last // s + 1):
                c = 0
                for base in rows:
                    c += bits.count(1, base + x * s, base + x * s + s)
                if c:
                    yield self.x0 + x, self.y0 + y, c / area

    def paint(self, canvas, color, opacity=1.0):
        """color: an (r, g, b) or a function (x, y) -> (r, g, b); opacity: a
        number or a function (x, y) -> number."""
        fn = color if callable(color) else None
        op = opacity if callable(opacity) else None
        for x, y, a in self.coverage():
            canvas.blend(x, y, fn(x, y) if fn else color, a * (op(x, y) if op else opacity))


def rounded_rect_points(x0, y0, x1, y1, radius, steps=8):
    pts = []
    corners = ((x1 - radius, y0 + radius, -90), (x1 - radius, y1 - radius, 0),
               (x0 + radius, y1 - radius, 90), (x0 + radius, y0 + radius, 180))
    for cx, cy, start in corners:
        for k in range(steps + 1):
            a = math.radians(start + 90.0 * k / steps)
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def arc_points(cx, cy, rx, ry, a0, a1, step_px=1.2):
    """Points of an arc; angles in degrees, counter-clockwise with y up."""
    length = abs(math.radians(a1 - a0)) * max(rx, ry)
    n = max(2, int(length / step_px) + 1)
    pts = []
    for k in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * k / n)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


# ---------------------------------------------------------------- stroke font
# Geometric sans drawn with strokes. Units: cap height 100, x-height 72,
# baseline 0, y up. Each glyph is (advance, strokes) for a stroke half-width
# h; strokes are ("line", points), ("arc", cx, cy, rx, ry, a0, a1),
# ("dot", cx, cy, r) or a clipped line ("clip", points, ymin, ymax).

CAP, XH, ASC, DESC = 100.0, 72.0, 104.0, -30.0


def _bowl(cx, h, a0=0, a1=360, cy=XH / 2, r=XH / 2):
    return ("arc", cx, cy, r - h, r - h, a0, a1)


def _arch(x_left, x_right, h, top=XH):
    """n-shoulder between two stem centre lines; returns arc and the right
    stem's upper end."""
    rr = (x_right - x_left) / 2
    cy = top - h - rr
    return ("arc", x_left + rr, cy, rr, rr, 180, 0), cy


def _ess(cx, half_width, height, h):
    """An S of two stacked bowls meeting on the spine, the lower one a
    little larger."""
    mid = height * 0.52
    ry_up = (height - h - mid) / 2
    ry_lo = (mid - h) / 2
    rx = half_width - h
    return [("arc", cx, height - h - ry_up, rx - 1, ry_up, 32, 270),
            ("arc", cx, h + ry_lo, rx, ry_lo, 90, -148)]


def glyph(ch, h):
    if ch == " ":
        return 30, []
    if ch == "T":
        return 64, [("line", [(0, CAP - h), (64, CAP - h)]), ("line", [(32, 0), (32, CAP - h)])]
    if ch == "I":
        return 2 * h, [("line", [(h, 0), (h, CAP)])]
    if ch == "L":
        return 54, [("line", [(h, 0), (h, CAP)]), ("line", [(0, h), (54, h)])]
    if ch == "P":
        rb = (58 - 2 * h) / 2
        x1 = 64 - h - rb
        top, bot = CAP - h, CAP - h - 2 * rb
        return 64, [("line", [(h, 0), (h, CAP)]), ("line", [(0, top), (x1, top)]),
                    ("arc", x1, top - rb, rb, rb, 90, -90), ("line", [(x1, bot), (h, bot)])]
    if ch == "U":
        rb = 36 - h
        return 72, [("line", [(h, CAP), (h, 36)]), ("arc", 36, 36, rb, rb, 180, 360),
                    ("line", [(72 - h, CAP), (72 - h, 36)])]
    if ch == "N":
        return 76, [("line", [(h, 0), (h, CAP)]), ("line", [(76 - h, 0), (76 - h, CAP)]),
                    ("clip", [(h * 0.6, CAP + 20), (76 - h * 0.6, -20)], 0, CAP)]
    if ch == "G":
        r = CAP / 2 - h
        return 100, [("arc", 50, 50, r, r, 42, 360), ("line", [(52, 44), (100, 44)]),
                     ("line", [(100 - h, 44 + h), (100 - h, 30)])]
    if ch == "S":
        return 60, _ess(30, 28, CAP, h)
    if ch == "a":
        return 72, [_bowl(36, h), ("line", [(72 - h, 0), (72 - h, XH)])]
    if ch == "p":
        return 72, [_bowl(36, h), ("line", [(h, XH), (h, DESC)])]
    if ch == "o":
        return 72, [_bowl(36, h)]
    if ch == "c":
        return 66, [_bowl(36, h, 44, 316)]
    if ch == "e":
        return 70, [("arc", 36, 36, 36 - h, 36 - h, 0, 318), ("line", [(h, 36), (72 - h, 36)])]
    if ch == "g":
        return 72, [_bowl(36, h), ("line", [(72 - h, XH), (72 - h, 4)]),
                    ("arc", 36, 4, 36 - h, 34 + DESC / 2 + h, 0, -150)]
    if ch in "nmr":
        if ch == "r":
            arc, _ = _arch(h, 58 - h, h)
            arc = arc[:5] + (180, 62)
            return 44, [("line", [(h, 0), (h, XH)]), arc]
        width = 64 if ch != "m" else 104
        strokes = [("line", [(h, 0), (h, XH)])]
        xs = [h, width - h] if ch != "m" else [h, width / 2, width - h]
        for k in range(len(xs) - 1):
            arc, cy = _arch(xs[k], xs[k + 1], h)
            strokes += [arc, ("line", [(xs[k + 1], cy), (xs[k + 1], 0)])]
        return width, strokes
    if ch == "u":
        rb = 32 - h
        return 64, [("line", [(h, XH), (h, rb + h)]), ("arc", 32, rb + h, rb, rb, 180, 360),
                    ("line", [(64 - h, XH), (64 - h, 0)])]
    if ch == "i":
        return 2 * h, [("line", [(h, 0), (h, XH)]), ("dot", h, XH + 14 + h, h * 1.1)]
    if ch == "l":
        return 2 * h, [("line", [(h, 0), (h, ASC)])]
    if ch == "t":
        return 38, [("line", [(14, 0), (14, 96)]), ("line", [(0, XH - h), (38, XH - h)])]
    if ch == "f":
        rr = 16
        return 40, [("line", [(h + 6, 0), (h + 6, ASC - h - rr)]),
                    ("arc", h + 6 + rr, ASC - h - rr, rr, rr, 180, 60),
                    ("line", [(0, XH - h), (38, XH - h)])]
    if ch == "k":
        return 58, [("line", [(h, 0), (h, ASC)]),
                    ("clip", [(h, 18), (66, XH + 40)], 0, XH),
                    ("clip", [(20, 34), (62, -14)], 0, XH)]
    if ch == "w":
        pts = [(0, XH + 16), (22, 0), (47, XH - 6), (72, 0), (94, XH + 16)]
        return 94, [("clip", pts, 0, XH)]
    if ch == "s":
        return 48, _ess(24, 24, XH, h)
    if ch == "-":
        return 40, [("line", [(0, 38), (40, 38)])]
    raise KeyError(ch)


KERN = {("T", "a"): -12, ("T", "r"): -8, ("r", "n"): -4, ("w", "i"): -4, ("P", "L"): -6,
        ("L", "U"): -6, ("e", "r"): -2, ("c", "k"): -2}


def layout(text, xheight, stroke, tracking):
    """Places the glyphs of text for an x-height and a stroke width in whole
    pixels. Each glyph starts on a pixel edge, so with a whole-pixel stroke
    the left stems fill whole columns: hinting by construction. Returns the scale, the
    stroke half-width in font units and (strokes, pen) for every glyph."""
    scale = xheight / XH
    h = stroke / 2.0 / scale
    out = []
    pen = 0.0
    for k, ch in enumerate(text):
        advance, strokes = glyph(ch, h)
        out.append((strokes, float(round(pen * scale))))
        pen += advance + tracking
        if k + 1 < len(text):
            pen += KERN.get((ch, text[k + 1]), 0)
    return scale, h, out, (pen - tracking) * scale


def draw_text(canvas, text, x, baseline, xheight, stroke, color, tracking=14.0):
    """Stroke-font text with its left edge at x and its baseline at the
    bottom edge of pixel row baseline - 1."""
    scale, h, placed, width = layout(text, xheight, stroke, tracking)
    r = h * scale
    top = int(baseline - ASC * scale - stroke) - 2
    bottom = int(baseline - DESC * scale) + 3
    mask = Mask(int(x) - 2, top, int(width) + 8, bottom - top, ss=5)
    for strokes, pen in placed:
        def P(px, py, pen=pen):
            return x + pen + px * scale, baseline - py * scale

        for s in strokes:
            kind = s[0]
            if kind == "line":
                mask.polyline([P(*p) for p in s[1]], r)
            elif kind == "clip":
                mask.polyline([P(*p) for p in s[1]], r,
                              clip=(baseline - s[3] * scale, baseline - s[2] * scale))
            elif kind == "arc":
                _, cx, cy, rx, ry, a0, a1 = s
                ox, oy = P(cx, cy)
                mask.polyline(arc_points(ox, oy, rx * scale, ry * scale, a0, a1), r)
            elif kind == "dot":
                ox, oy = P(s[1], s[2])
                mask.ellipse(ox, oy, s[3] * scale, s[3] * scale)
    mask.paint(canvas, color)


# ---------------------------------------------------------------- a maker's words

TRUETYPE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TRUETYPE_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
MAKER = None     # --maker: its name and monogram in place of the default's
PRODUCT = None   # --product
WORDED = False   # --worded-buttons
SIZED = False    # --size: a maker's folder, whatever its names


def truetype_coverage(text, cap_height, max_width=None, face=TRUETYPE):
    """The text's coverage in DejaVu Sans (or the face given) with capitals cap_height
    pixels high (smaller when it would be wider than max_width): a dict
    (x, y) -> alpha, x from the text's left edge, y from its baseline."""
    from PIL import Image, ImageDraw, ImageFont
    # DejaVu Sans's capitals are 0.729 of the em.
    size = max(4, int(round(cap_height / 0.729)))
    while True:
        font = ImageFont.truetype(face, size)
        left, top, right, bottom = font.getbbox(text, anchor="ls")
        if max_width is None or right - left <= max_width or size <= 6:
            break
        size -= 1
    width, height = right - left + 2, bottom - top + 2
    image = Image.new("L", (width, height), 0)
    ImageDraw.Draw(image).text((1 - left, 1 - top), text, font=font, fill=255, anchor="ls")
    cov = {}
    for y in range(height):
        for x in range(width):
            a = image.getpixel((x, y))
            if a:
                cov[(x + left - 1, y + top - 1)] = a / 255.0
    return cov


def paint_coverage(canvas, cov, x0, baseline, color, opacity=1.0):
    """Blends the colour (or colour function of x, y) where cov covers, with
    the coverage's left edge at x0 and its baseline on row baseline."""
    for (x, y), a in cov.items():
        px, py = x0 + x, baseline + y
        canvas.blend(px, py, color(px, py) if callable(color) else color, a * opacity)


def draw_words(canvas, text, x, baseline, xheight, color, max_width):
    """A maker's word where the default set has stroke-font lettering of that
    x-height: capitals as high as the stroke font's."""
    cov = truetype_coverage(text, xheight * CAP / XH, max_width)
    paint_coverage(canvas, cov, x, baseline - 1, color)


# ---------------------------------------------------------------- pixel font
# Bold 8-pixel capitals for the button words; '#' is ink. Rows: 0 to 7 down to
# the baseline (x-height from row 2).

PIXEL_GLYPHS = {
    "I": ["####", ".##.", ".##.", ".##.", ".##.", ".##.", ".##.", "####"],
    "E": ["######", "##....", "##....", "#####.", "##....", "##....", "##....", "######"],
    "F": ["######", "##....", "##....", "#####.", "##....", "##....", "##....", "##...."],
    "n": [".......", ".......", "##.###.", "###.###", "##...##", "##...##", "##...##", "##...##"],
    "h": ["##.....", "##.....", "##.###.", "###.###", "##...##", "##...##", "##...##", "##...##"],
    "s": [".....", ".....", ".####", "##...", "####.", ".####", "...##", "####."],
    "t": [".....", ".##..", "#####", ".##..", ".##..", ".##..", ".##..", "..###"],
    "a": ["......", "......", ".####.", "....##", ".#####", "##..##", "##..##", ".#####"],
    "l": ["##", "##", "##", "##", "##", "##", "##", "##"],
    "i": ["##", "..", "##", "##", "##", "##", "##", "##"],
    "x": ["......", "......", "##..##", "##..##", ".####.", ".####.", "##..##", "##..##"],
}


def pixel_text_width(text):
    return sum(len(PIXEL_GLYPHS[c][0]) for c in text) + len(text) - 1


def pixel_text(canvas, text, x, top, color):
    """Each ink cell a square of S pixels (whole pixels at 1x), each glyph
    starting on a pixel edge."""
    mask = Mask(x, top, int(math.ceil(pixel_text_width(text) * S)) + 2, int(math.ceil(8 * S)) + 1, ss=6)
    pen = 0
    for ch in text:
        rows = PIXEL_GLYPHS[ch]
        left = x + int(math.floor(pen * S + 0.5))
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c == "#":
                    x0, y0 = left + dx * S, top + dy * S
                    mask.polygon([(x0, y0), (x0 + S, y0), (x0 + S, y0 + S), (x0, y0 + S)])
        pen += len(rows[0]) + 1
    mask.paint(canvas, color)


# ---------------------------------------------------------------- background
# The background's colour functions take the set's pixels and work in 1x
# pixels, so that a gradient or light is the same at every scale.


def panel_right(y):
    """x of the brand panel's leaning right edge at row y (the set's pixels)."""
    return PANEL_TOP_RIGHT * S + (PANEL_BOTTOM_RIGHT - PANEL_TOP_RIGHT) * S * y / (PANEL_BOTTOM * S)


def paper(x, y):
    return mix(PAPER_TOP, PAPER_BOTTOM, smooth(y / S / STRIP_TOP))


def panel_color(x, y):
    x, y = x / S, y / S
    # deep navy, lit from the lower right where the crystal sits
    d = math.hypot((x - 210) / 1.15, y - 150) / 260.0
    c = mix(BLUE, NAVY_DEEP, smooth(d))
    # a faint diagonal sheen
    s = math.exp(-((x * 0.55 + y - 150) / 40.0) ** 2)
    return mix(c, BLUE_LIGHT, 0.08 * s)


def strip_color(x, y):
    t = (y - px(STRIP_TOP)) / (px(HEIGHT) - px(STRIP_TOP))
    return mix(NAVY, NAVY_DEEP, smooth(t))


def clip_to_panel(mask):
    """Clears what lies outside the brand panel."""
    far = 1000 * S
    mask.polygon([(PANEL_TOP_RIGHT * S, -1), (far, -1), (far, far), (-1, far), (-1, PANEL_BOTTOM * S),
                  (PANEL_BOTTOM_RIGHT * S, PANEL_BOTTOM * S)], value=0)


def prism(canvas, bx, by, width, height, tip, angle):
    """One hexagonal crystal standing at (bx, by), turned by angle degrees
    (clockwise); three body faces and three tip faces, lit from the left.
    In 1x pixels."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    bx, by, width, height, tip = bx * S, by * S, width * S, height * S, tip * S
    foot = -20 * S

    def P(x, y):  # local: x across, y up from the base centre
        return bx + x * ca + y * sa, by - y * ca + x * sa

    q = width / 4.0
    top = height
    bevel = width * 0.10
    xs = (-2 * q, -q, q, 2 * q)
    tops = (top, top - bevel, top - bevel, top)
    apex = P(0, top + tip)
    faces = [
        # body: left, front, right
        ([P(xs[0], foot), P(xs[0], tops[0]), P(xs[1], tops[1]), P(xs[1], foot)], (150, 196, 248), (60, 110, 200)),
        ([P(xs[1], foot), P(xs[1], tops[1]), P(xs[2], tops[2]), P(xs[2], foot)], (84, 140, 226), (28, 66, 156)),
        ([P(xs[2], foot), P(xs[2], tops[2]), P(xs[3], tops[3]), P(xs[3], foot)], (40, 82, 172), (14, 36, 100)),
        # tip: left, front, right
        ([P(xs[0], tops[0]), apex, P(xs[1], tops[1])], (236, 246, 255), (176, 212, 252)),
        ([P(xs[1], tops[1]), apex, P(xs[2], tops[2])], (170, 208, 252), (110, 160, 236)),
        ([P(xs[2], tops[2]), apex, P(xs[3], tops[3])], (80, 132, 220), (46, 92, 190)),
    ]
    y_top, y_bottom = apex[1], by

    for pts, light, dark in faces:
        m = Mask(0, 0, px(PANEL_TOP_RIGHT + 2), px(PANEL_BOTTOM), ss=5)
        m.polygon(pts)
        clip_to_panel(m)

        def shade(x, y, light=light, dark=dark):
            return mix(light, dark, smooth((y - y_top) / max(1.0, y_bottom - y_top)))
        m.paint(canvas, shade, 0.92)
    edges = [[P(xs[0], foot), P(xs[0], tops[0]), apex, P(xs[3], tops[3]), P(xs[3], foot)],
             [P(xs[1], foot), P(xs[1], tops[1]), apex],
             [P(xs[0], tops[0]), P(xs[1], tops[1]), P(xs[2], tops[2]), P(xs[3], tops[3])],
             [P(xs[2], foot), P(xs[2], tops[2]), apex]]
    for k, pts in enumerate(edges):
        m = Mask(0, 0, px(PANEL_TOP_RIGHT + 2), px(PANEL_BOTTOM), ss=5)
        m.polyline(pts, 0.4 * S)
        clip_to_panel(m)
        m.paint(canvas, ICE, 0.55 if k < 2 else 0.35)
    return apex


def crystal(canvas):
    """A cluster of crystals in the panel's lower right: the product's
    glimmering rock. Returns the tips, for the sparkles."""
    tips = []
    tips.append(prism(canvas, 220, 204, 22, 64, 18, 12))
    tips.append(prism(canvas, 168, 204, 18, 38, 14, -18))
    tips.append(prism(canvas, 196, 208, 34, 96, 28, -4))
    tips.append(prism(canvas, 182, 202, 13, 22, 10, -34))
    # the cluster fades into the panel's foot
    for y in range(px(PANEL_BOTTOM - 26), px(PANEL_BOTTOM)):
        t = smooth((y - px(PANEL_BOTTOM - 26)) / (26.0 * S)) * 0.55
        for x in range(px(120), px(PANEL_TOP_RIGHT)):
            if x < panel_right(y):
                canvas.blend(x, y, panel_color(x, y), t)
    return tips


def glow(canvas, cx, cy, radius, color, strength):
    """Soft round light fading to nothing at radius."""
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
            if d < 1:
                canvas.blend(x, y, color, strength * (1 - d) ** 2)


def sparkle(canvas, cx, cy, size, color, opacity=1.0):
    """Four-pointed star with a soft glow."""
    glow(canvas, cx, cy, size * 1.4, color, 0.35 * opacity)
    m = Mask(cx - size - 2, cy - size - 2, 2 * size + 5, 2 * size + 5, ss=6)
    w = size * 0.16
    m.polygon([(cx, cy - size), (cx + w, cy - w), (cx + size, cy), (cx + w, cy + w),
               (cx, cy + size), (cx - w, cy + w), (cx - size, cy), (cx - w, cy - w)])
    m.paint(canvas, color, opacity)


def gold_at(top, bottom):
    def fn(x, y):
        return mix(GOLD_LIGHT, GOLD, smooth((y - top) / max(1, bottom - top)))
    return fn


SUBTITLE = "filter plug-in setup"
# Where the default 1x background carries the subtitle: the installer
# covers it with subtitle-panel.bmp, this place of the background without
# it, and draws the subtitle in the user's language (app/screen_layout.h).
SUBTITLE_PANEL = (20, 160, 112, 18)


def draw_background(subtitle=False):
    """The background; with the English subtitle in the stroke font when
    subtitle is true (the default set's 1x picture alone: elsewhere the
    installer draws it in the user's language, or not at all on a maker's
    artwork)."""
    c = Canvas(px(WIDTH), px(HEIGHT))
    strip_top = px(STRIP_TOP)

    def base(x, y):
        if y >= strip_top:
            return strip_color(x, y)
        return paper(x, y)
    c.shade(base)

    # soft shadow of the panel on the paper, then the panel itself
    for y in range(px(PANEL_BOTTOM + 6)):
        for x in range(0, px(PANEL_TOP_RIGHT + 8)):
            dx = x - panel_right(min(y, PANEL_BOTTOM * S))
            dy = y - PANEL_BOTTOM * S
            d = max(dx, dy) if not (dx > 0 and dy > 0) else math.hypot(dx, dy)
            if d > 0 and d < 6 * S:
                c.blend(x, y, (120, 132, 156), 0.22 * (1 - d / (6 * S)) ** 2)
    panel = Mask(0, 0, px(PANEL_TOP_RIGHT + 2), px(PANEL_BOTTOM))
    panel.polygon([(0, 0), (PANEL_TOP_RIGHT * S, 0), (PANEL_BOTTOM_RIGHT * S, PANEL_BOTTOM * S),
                   (0, PANEL_BOTTOM * S)])
    panel.paint(c, panel_color)

    tips = crystal(c)

    # gold rule along the panel's leaning edge and its foot
    rule = Mask(0, 0, px(PANEL_TOP_RIGHT + 4), px(PANEL_BOTTOM + 3), ss=5)
    rule.polyline([((PANEL_TOP_RIGHT - 0.9) * S, -2 * S), ((PANEL_BOTTOM_RIGHT - 0.9) * S, (PANEL_BOTTOM - 0.9) * S),
                   (-2 * S, (PANEL_BOTTOM - 0.9) * S)], 0.9 * S)
    rule.paint(c, gold_at(0, PANEL_BOTTOM * S), 0.95)

    # lettering: maker, product, what this is
    if MAKER:
        draw_words(c, MAKER, px(22), px(100), 20 * S, (250, 252, 255), 148 * S)
    else:
        draw_text(c, "Tarnwick", px(22), px(100), 20 * S, 4 * S, (250, 252, 255), tracking=10)
    draw_text(c, "PLUGINS", px(24), px(118), 9 * XH / CAP * S, 2 * S, gold_at(109 * S, 118 * S), tracking=40)
    for y in range(px(130), px(131)):
        for x in range(px(24), px(140)):
            c.blend(x, y, GOLD, 0.7 * (1 - smooth((x / S - 60) / 80.0)))
    if PRODUCT:
        draw_words(c, PRODUCT, px(23), px(156), 11 * S, ICE, 148 * S)
    else:
        draw_text(c, "Glimmerock", px(23), px(156), 11 * S, 2 * S, ICE, tracking=10)
    if subtitle:
        draw_text(c, SUBTITLE, px(24), px(172), 6 * S, 1.2 * S, (150, 178, 222), tracking=18)

    sparkle(c, tips[2][0], tips[2][1], 10 * S, GOLD_LIGHT)
    sparkle(c, tips[0][0], tips[0][1], 5 * S, GOLD_LIGHT, 0.9)
    sparkle(c, tips[1][0], tips[1][1], 4 * S, GOLD_LIGHT, 0.8)
    sparkle(c, 236 * S, 30 * S, 3 * S, ICE, 0.7)
    sparkle(c, 150 * S, 44 * S, 2 * S, ICE, 0.5)

    # strip: gold hairline with a dark edge under it, a 1x pixel each
    for x in range(c.width):
        for y in range(strip_top, px(STRIP_TOP + 1)):
            c.put(x, y, mix(GOLD_DEEP, GOLD, 0.5))
        for y in range(px(STRIP_TOP + 1), px(STRIP_TOP + 2)):
            c.put(x, y, mix(c.get(x, y), NAVY_DEEP, 0.5))
    return c


# ---------------------------------------------------------------- buttons


def button(background, at, width, word, face_top, face_bottom, border, ink, shine):
    """A rounded button of height 19 (1x) on the given background; pure white
    outside it (transparent), never inside."""
    width, height = px(width), px(19)
    under = background.crop(px(at[0]), px(at[1]), width, height)
    pic = Canvas(width, height, TRANSPARENT)
    outline = Mask(0, 0, width, height, ss=6)
    outline.rounded_rect(0, 0, width, height, 4.5 * S)
    inner = Mask(0, 0, width, height, ss=6)
    inner.rounded_rect(S, S, width - S, height - S, 3.5 * S)
    inner_cov = {(x, y): a for x, y, a in inner.coverage()}
    for x, y, a in outline.coverage():
        fy = y / S
        face = mix(face_top, face_bottom, smooth((fy - 1) / (19 - 2)))
        if fy <= 8:  # glassy upper half
            face = mix(face, (255, 255, 255), shine * (1 - fy / 9.0))
        col = mix(border, face, inner_cov.get((x, y), 0.0))
        pic.put(x, y, mix(under.get(x, y), col, a))
    # top inner highlight
    for y in range(px(1), px(2)):
        for x in range(px(3), width - px(3)):
            pic.put(x, y, mix(pic.get(x, y), (255, 255, 255), 0.45))
    if word:
        tw = pixel_text_width(word) * S
        pixel_text(pic, word, int(math.floor((width - tw) / 2)), int(math.floor((height - 8 * S) / 2)), ink)
    return pic, outline


def keep_white_outside(pic, inside):
    """Pure white is the transparent colour: every pixel outside the shape
    becomes pure white, and a white-looking pixel inside becomes 0xFEFEFE."""
    for y in range(pic.height):
        for x in range(pic.width):
            r, g, b = pic.get(x, y)
            if (x, y) not in inside:
                pic.put(x, y, TRANSPARENT)
            elif r >= 254.5 and g >= 254.5 and b >= 254.5:
                pic.put(x, y, NEAR_WHITE)


def draw_buttons(background, worded):
    """The buttons, wordless (the installer draws each word in the
    language) unless worded: then with their English words in the pixel
    font."""
    gold = dict(face_top=(255, 214, 110), face_bottom=(222, 156, 40), border=(120, 78, 10),
                ink=(36, 28, 10), shine=0.35)
    steel = dict(face_top=(88, 130, 206), face_bottom=(34, 70, 150), border=(6, 18, 50),
                 ink=NEAR_WHITE, shine=0.25)
    pics = {}
    for name, at, width, word, style in (("install", INSTALL_AT, 60, "Install", gold),
                                         ("exit", EXIT_AT, 58, "Exit", steel),
                                         ("finish", FINISH_AT, 60, "Finish", gold)):
        pic, outline = button(background, at, width, word if worded else None, **style)
        keep_white_outside(pic, {(x, y) for x, y, a in outline.coverage()})
        pics[name] = pic
    return pics


# ---------------------------------------------------------------- logo and icon


def mark(size, under=None):
    """The maker's mark: a blue tile with a gold T. Returns the picture and
    its coverage (for transparency); under is what the tile is blended on."""
    s = size / 40.0
    pic = Canvas(size, size, TRANSPARENT)
    tile = Mask(0, 0, size, size, ss=6)
    tile.rounded_rect(0.5 * s, 0.5 * s, size - 0.5 * s, size - 0.5 * s, 8 * s)
    inner = Mask(0, 0, size, size, ss=6)
    inner.rounded_rect(1.6 * s, 1.6 * s, size - 1.6 * s, size - 1.6 * s, 7 * s)
    inner_cov = {(x, y): a for x, y, a in inner.coverage()}
    cov = {}
    for x, y, a in tile.coverage():
        t = (y + 0.5) / size
        face = mix((58, 112, 204), (14, 36, 92), smooth(t))
        # glass: a lighter dome over the upper half
        dome = (x + 0.5 - size / 2) ** 2 / (size * 0.62) ** 2 + (y + 0.5 + size * 0.25) ** 2 / (size * 0.68) ** 2
        if dome < 1:
            face = mix(face, (255, 255, 255), 0.16 * (1 - dome) ** 0.5)
        col = mix(mix(GOLD_DEEP, GOLD, 0.5), face, inner_cov.get((x, y), 0.0))
        base = under.get(x, y) if under else None
        pic.put(x, y, mix(base, col, a) if base else col)
        cov[(x, y)] = a
    if MAKER:
        monogram(pic, size, MAKER[0].upper())
        return pic, cov
    # the T, on whole pixels at every size, with a soft shadow
    left = round(9 * s)
    top = round(9 * s)
    bar = top + max(2, round(6 * s))
    stem = 2 * max(1, round(4 * s))
    x0, x1 = (size - stem) // 2, (size + stem) // 2
    bottom = round(32 * s)
    t_shape = [(left, top), (size - left, top), (size - left, bar), (x1, bar), (x1, bottom),
               (x0, bottom), (x0, bar), (left, bar)]
    off = max(1, round(s))
    shadow = Mask(0, 0, size, size, ss=6)
    shadow.polygon([(x + off, y + off) for x, y in t_shape])
    shadow.paint(pic, (4, 12, 36), 0.5)
    t = Mask(0, 0, size, size, ss=6)
    t.polygon(t_shape)
    t.paint(pic, gold_at(top, bottom))
    return pic, cov


def monogram(pic, size, letter):
    """The maker's first letter on the tile, gold with a soft shadow, as high
    as the default set's T and centred."""
    s = size / 40.0
    cov = truetype_coverage(letter, 23 * s, 24 * s, TRUETYPE_BOLD)
    xs = [x for x, _ in cov]
    ys = [y for _, y in cov]
    x0 = round((size - (max(xs) + min(xs) + 1)) / 2.0)
    baseline = round((size - (max(ys) + min(ys) + 1)) / 2.0)
    off = max(1, round(s))
    paint_coverage(pic, cov, x0 + off, baseline + off, (4, 12, 36), 0.5)
    paint_coverage(pic, cov, x0, baseline, gold_at(baseline + min(ys), baseline + max(ys)))


def draw_logo(background):
    size = px(40)
    under = background.crop(px(LOGO_AT[0]), px(LOGO_AT[1]), size, size)
    pic, cov = mark(size, under)
    keep_white_outside(pic, cov)
    return pic


def icon_entry(size):
    """32-bit image with alpha, plus the AND mask older systems read."""
    pic, cov = mark(size)
    px = pic.bytes_rgb()
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b = px[y][x]
            a = int(cov.get((x, y), 0.0) * 255 + 0.5)
            xor += bytes((b, g, r, a)) if a else b"\0\0\0\0"
    row_bytes = ((size + 31) // 32) * 4
    andmask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(row_bytes)
        for x in range(size):
            if cov.get((x, y), 0.0) < 0.5:
                row[x // 8] |= 0x80 >> (x % 8)
        andmask += row
    return header + bytes(xor) + bytes(andmask)


def write_icon(path, sizes=(32, 16)):
    images = [icon_entry(s) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for s, img in zip(sizes, images):
        out += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    for img in images:
        out += img
    write_file(path, bytes(out))


# ---------------------------------------------------------------- selector strip


def check_frame(under, pressed, checked):
    """One check box frame, 13 x 13 at 1x, over the background it is copied
    onto. Its shapes fill the frame's whole pixels at every scale."""
    f = under.width
    k = f / 13.0
    pic = Canvas(f, f)
    for y in range(f):
        for x in range(f):
            pic.put(x, y, under.get(x, y))
    outer = Mask(0, 0, f, f, ss=6)
    outer.rounded_rect(0, 0, f, f, 2.4 * k)
    inner = Mask(0, 0, f, f, ss=6)
    inner.rounded_rect(k, k, 12 * k, 12 * k, 1.5 * k)
    inner_cov = {(x, y): a for x, y, a in inner.coverage()}
    border = (54, 84, 150) if not pressed else (22, 48, 110)
    top, bottom = ((236, 240, 247), (254, 254, 254)) if not pressed else ((176, 196, 228), (214, 226, 244))
    for x, y, a in outer.coverage():
        face = mix(top, bottom, smooth((y / k - 1) / 10.0))
        pic.put(x, y, mix(pic.get(x, y), mix(border, face, inner_cov.get((x, y), 0.0)), a))
    if checked:
        m = Mask(0, 0, f, f, ss=6)
        m.polyline([(3.2 * k, 6.6 * k), (5.4 * k, 9.0 * k), (9.9 * k, 3.6 * k)], 1.05 * k, caps=True)
        m.paint(pic, NAVY if not pressed else NAVY_DEEP)
    return pic


def draw_selector_strip(background):
    """Four square frames side by side: the strip is four frames wide, which
    is not always round(52 x scale)."""
    f = px(13)
    under = background.crop(px(SELECTOR_AT[0]), px(SELECTOR_AT[1]), f, f)
    strip = Canvas(4 * f, f)
    for n, (pressed, checked) in enumerate(((False, False), (True, False), (False, True), (True, True))):
        frame = check_frame(under, pressed, checked)
        for y in range(f):
            for x in range(f):
                strip.put(n * f + x, y, frame.get(x, y))
    return strip


# ---------------------------------------------------------------- cursor
# 'X' black, '.' white, ' ' transparent; the index fingertip's top is the hot
# spot (13, 10). This is the 1x cursor, 32 x 32; the scaled ones draw the
# same hand from its shapes (HAND_PARTS).

HAND = [
    "     XX          ",
    "    X..X         ",
    "    X..X         ",
    "    X..X         ",
    "    X..X         ",
    "    X..XXX       ",
    "    X..X..XXX    ",
    "    X..X..X..XXX ",
    "    X..X..X..X..X",
    "    X..X..X..X..X",
    " XX X..X..X..X..X",
    "X..XX..X..X..X..X",
    "X...X...........X",
    " X..............X",
    " X..............X",
    "  X.............X",
    "  X............X ",
    "   X...........X ",
    "   X..........X  ",
    "    X.........X  ",
    "    X.........X  ",
    "    XXXXXXXXXXX  ",
]
HAND_ORIGIN = (8, 10)  # puts the fingertip, HAND[0][5], on the hot spot
HOT_SPOT = (13, 10)


# The hand in the 1x picture's units, from HAND_ORIGIN: four fingers and the
# thumb as strokes (ends and round radius), the palm as a polygon.
HAND_FINGERS = [((6, 2), (6, 14), 2), ((9, 7), (9, 14), 2), ((12, 8), (12, 14), 2), ((15, 9), (15, 14), 2)]
HAND_THUMB = ((2, 12), (3.2, 14.5), 2)
HAND_PALM = [(4, 12), (17, 12), (17, 16), (15, 19), (15, 22), (4, 22), (4, 19), (1, 13), (2.5, 12.5)]


def segment_distance(px_, py_, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = clamp01(((px_ - ax) * dx + (py_ - ay) * dy) / float(dx * dx + dy * dy))
    return math.hypot(ax + t * dx - px_, ay + t * dy - py_)


def inside_polygon(x, y, pts):
    inside = False
    for k in range(len(pts)):
        (x1, y1), (x2, y2) = pts[k], pts[k - 1]
        if (y1 <= y < y2 or y2 <= y < y1) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def hand_depths(x, y):
    """How deep (x, y) lies inside each part of the hand; negative outside."""
    depths = [r - segment_distance(x, y, a, b) for a, b, r in HAND_FINGERS + [HAND_THUMB]]
    edge = min(segment_distance(x, y, HAND_PALM[k - 1], HAND_PALM[k]) for k in range(len(HAND_PALM)))
    depths.append(edge if inside_polygon(x, y, HAND_PALM) else -edge)
    return depths


def hand_cells(size):
    """'X', '.' or ' ' for each pixel of the hand at the set's scale: the
    outline a whole number of pixels wide, each part outlined on its own so
    that lines part the fingers. A pixel is ink when most of it is."""
    if PERCENT == 100:
        return [[HAND[y - HAND_ORIGIN[1]][x - HAND_ORIGIN[0]]
                 if 0 <= y - HAND_ORIGIN[1] < len(HAND) and 0 <= x - HAND_ORIGIN[0] < len(HAND[y - HAND_ORIGIN[1]])
                 else " " for x in range(size)] for y in range(size)]
    line = px(1) / S
    ss = 4
    cells = []
    for y in range(size):
        row = []
        for x in range(size):
            ink = white = 0
            for j in range(ss):
                for i in range(ss):
                    depths = hand_depths((x + (i + 0.5) / ss) / S - HAND_ORIGIN[0],
                                         (y + (j + 0.5) / ss) / S - HAND_ORIGIN[1])
                    deepest = max(depths)
                    ink += deepest >= 0
                    white += deepest >= line
            row.append(" " if 2 * ink < ss * ss else "." if 2 * white >= ss * ss else "X")
        cells.append(row)
    return cells


def cursor_bytes():
    """A two-colour cursor of 32 x 32 at 1x, round(32 x scale) square at
    other scales, its hot spot on the fingertip."""
    size = px(32)
    hot = HOT_SPOT if PERCENT == 100 else (int(math.ceil((HAND_ORIGIN[0] + 6) * S)) - 1, px(HOT_SPOT[1]))
    cells = hand_cells(size)
    row_bytes = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 0, 0)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    xor_rows, and_rows = [], []
    for y in range(size):
        xr, ar = bytearray(row_bytes), bytearray(row_bytes)
        for x in range(size):
            c = cells[y][x]
            if c == " ":
                ar[x // 8] |= 0x80 >> (x % 8)
            elif c == ".":
                xr[x // 8] |= 0x80 >> (x % 8)
        xor_rows.append(bytes(xr))
        and_rows.append(bytes(ar))
    image = header + palette + b"".join(reversed(xor_rows)) + b"".join(reversed(and_rows))
    out = struct.pack("<HHH", 0, 2, 1)
    out += struct.pack("<BBBBHHII", size, size, 2, 0, hot[0], hot[1], len(image), 22)
    return out + image


# ---------------------------------------------------------------- files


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


def bmp_bytes(canvas):
    data = bmp_rows_24(canvas.bytes_rgb(), canvas.width, canvas.height)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(data), 0, 0, 14 + len(info))
    return head + info + data


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def printable_text(value):
    value = value.strip()
    if not value or not all(" " <= ch <= "~" for ch in value):
        raise argparse.ArgumentTypeError("takes a text of printable ASCII characters")
    return value


def background_size(value):
    width, _, height = value.partition("x")
    if not (width.isdigit() and height.isdigit()) or int(width) < 500 or int(height) < 292:
        raise argparse.ArgumentTypeError("takes WIDTHxHEIGHT, at least 500x292")
    return int(width), int(height)


def scale_list(value):
    """'1;1.25;2' or '1,1.25,2' -> percents, each one of SCALES."""
    percents = []
    for item in value.replace(",", ";").split(";"):
        item = item.strip()
        try:
            percent = int(round(float(item) * 100)) if item else None
        except ValueError:
            percent = None
        if percent not in SCALES:
            raise argparse.ArgumentTypeError("takes scales from %s, not '%s'" % (
                ", ".join(("%d.%02d" % divmod(p, 100)).rstrip("0").rstrip(".") for p in SCALES), item))
        if percent not in percents:
            percents.append(percent)
    return sorted(percents)


def parse_args():
    parser = argparse.ArgumentParser(
        prog="make_artwork.py",
        description="Draws the installer's pictures (background.bmp, exit.bmp, install.bmp, "
        "finish.bmp, logo.bmp, selector.bmp, hand.cur, main_icon.ico) into a folder. "
        "Without --maker and --product: the default set, byte for byte the pictures in resources/.",
        epilog="--maker and --product need Pillow and DejaVu Sans: Debian's python3-pil and "
        "fonts-dejavu-core, with Debian's /usr/bin/python3 (another python3 first on the PATH may "
        "lack Pillow). The folder gets the pictures only once all are drawn; other files in it "
        "are kept.")
    parser.add_argument("outdir", nargs="?", metavar="RESOURCES_DIR",
                        default=os.path.join(os.path.dirname(__file__), "..", "resources"),
                        help="the folder to write (made if missing); default: the source tree's resources/")
    parser.add_argument("--maker", metavar="NAME", type=printable_text,
                        help="the maker's name in place of \"Tarnwick\", its first letter the monogram "
                        "of the logo and the icon")
    parser.add_argument("--product", metavar="TEXT", type=printable_text,
                        help="the product's name in place of \"Glimmerock\"")
    parser.add_argument("--size", metavar="WIDTHxHEIGHT", type=background_size,
                        help="the background's size, at least 500x292 (the default); the bottom "
                        "strip and the buttons follow its bottom and right edges")
    parser.add_argument("--worded-buttons", action="store_true",
                        help="draw the English words Install, Exit and Finish into the buttons, for an "
                        "installer of one language (TARNWICK_WORDED_BUTTONS); by default the buttons are "
                        "wordless and the installer draws each word in the user's language")
    parser.add_argument("--scales", metavar="LIST", type=scale_list, default=list(SCALES),
                        help="the scales to draw, separated by ; or , (default: all, 1;1.25;1.5;2;2.5); "
                        "NAME.bmp is the 1x picture, NAME@1.25x.bmp, NAME@2x.bmp ... the others, each "
                        "drawn at its scale")
    return parser.parse_args()


def check_lettering_tools():
    """Pillow and the DejaVu faces that the maker's words need, checked
    before anything is made."""
    try:
        from PIL import Image, ImageDraw, ImageFont  # noqa: F401
    except ImportError:
        sys.exit("make_artwork.py: --maker and --product need Pillow, which %s cannot import: "
                 "install Debian's python3-pil and run this script with /usr/bin/python3" % sys.executable)
    # The words are drawn in the regular face, the monogram in the bold.
    for face in (TRUETYPE, TRUETYPE_BOLD) if MAKER else (TRUETYPE,):
        if not os.path.isfile(face):
            sys.exit("make_artwork.py: %s is missing: install Debian's fonts-dejavu-core" % face)


def draw_set(outdir, percents):
    for percent in percents:
        set_scale(percent)
        at = scale_suffix(percent)

        def write(name, ext, data):
            write_file(os.path.join(outdir, name + at + ext), data)
        default_set = not (MAKER or PRODUCT or WORDED or SIZED)
        background = draw_background(subtitle=default_set and percent == 100)
        write("background", ".bmp", bmp_bytes(background))
        if default_set and percent == 100:
            write("subtitle-panel", ".bmp", bmp_bytes(draw_background().crop(*SUBTITLE_PANEL)))
        for name, pic in draw_buttons(background, WORDED).items():
            write(name, ".bmp", bmp_bytes(pic))
        # The kit's own set keeps its English 1x buttons beside the wordless
        # ones: its English screen at 1x is drawn from them, as it always was.
        if percent == 100 and default_set:
            for name, pic in draw_buttons(background, True).items():
                write(name + "-en", ".bmp", bmp_bytes(pic))
        write("logo", ".bmp", bmp_bytes(draw_logo(background)))
        write("selector", ".bmp", bmp_bytes(draw_selector_strip(background)))
        write("hand", ".cur", cursor_bytes())
        if percent == 100:
            write_icon(os.path.join(outdir, "main_icon.ico"))
    set_scale(100)


def write_set(outdir, percents):
    """Draws into a temporary folder beside outdir, so that a rename moves
    the pictures in, and only once all are drawn: a failure or Ctrl-C leaves
    outdir as it was and no folder that was not there before."""
    outdir = os.path.abspath(outdir)
    if os.path.exists(outdir) and not os.path.isdir(outdir):
        sys.exit("make_artwork.py: %s is not a folder" % outdir)
    parent = os.path.dirname(outdir)
    made = []  # the parents this run makes, innermost first
    existing = parent
    while not os.path.exists(existing):
        made.append(existing)
        existing = os.path.dirname(existing)
    if not os.path.isdir(existing):
        sys.exit("make_artwork.py: %s is not a folder" % existing)
    temp = None
    try:
        os.makedirs(parent, exist_ok=True)
        temp = tempfile.mkdtemp(prefix=".make_artwork-", dir=parent)
        draw_set(temp, percents)
        names = sorted(os.listdir(temp))
        for name in names:
            if os.path.isdir(os.path.join(outdir, name)):
                sys.exit("make_artwork.py: %s is a folder" % os.path.join(outdir, name))
        # Moving in takes a moment; a Ctrl-C then would leave old and new mixed.
        previous = signal.signal(signal.SIGINT, signal.SIG_IGN)
        try:
            if os.path.isdir(outdir):
                for name in names:
                    os.replace(os.path.join(temp, name), os.path.join(outdir, name))
                os.rmdir(temp)
            else:
                umask = os.umask(0)
                os.umask(umask)
                os.chmod(temp, 0o777 & ~umask)  # as a folder that makedirs makes
                os.rename(temp, outdir)
        finally:
            signal.signal(signal.SIGINT, previous)
    except BaseException:
        if temp:
            shutil.rmtree(temp, ignore_errors=True)
        for folder in made:
            try:
                os.rmdir(folder)
            except OSError:
                pass
        raise


def main():
    global MAKER, PRODUCT, WORDED, SIZED
    args = parse_args()
    MAKER, PRODUCT, WORDED, SIZED = args.maker, args.product, args.worded_buttons, bool(args.size)
    if args.size:
        set_size(*args.size)
    if MAKER or PRODUCT:
        check_lettering_tools()
    try:
        write_set(args.outdir, args.scales)
    except OSError as e:
        sys.exit("make_artwork.py: could not write %s: %s" % (os.path.abspath(args.outdir), e.strerror or e))


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        print("make_artwork.py: interrupted", file=sys.stderr)
        sys.exit(130)
