#!/usr/bin/env python3
"""Packs the installer's pictures and payload files into LZMA streams at
build time, as the installer's decoder reads them: 5 bytes of coder
properties, the decoded size in 8 bytes little-endian, the coded data ending
with the end mark. The same input always gives the same bytes.

usage: pack_resources.py picture BMP_FILE OUT_FILE
       pack_resources.py payload lzma|none RC_FILE PACK_DIR [--widths IDS_HEADER WIDTHS_FILE] NAME=FILE...
       pack_resources.py checks RC_FILE NAME=FILE...

picture: packs the bitmap as a resource holds it (the file without its
14-byte file header), with the coder settings that pack it smallest.
payload: writes the payload's resource script. With lzma, a file is packed
into PACK_DIR and embedded as type 3001 when that makes it at least 5%
smaller; otherwise it is embedded as it is, type 3000, as is every preset
block (a name that holds PRESETS once colons and underscores are left out).
Beside each item it embeds the item's check, a resource of the same name
and type 3003: the CRC-32 of the bytes to install (8 hex digits), a space,
and their number in decimal. The installer installs nothing that does not
match it.
--widths embeds WIDTHS_FILE, the table of the plug-in images' widths, as
IDR_PAYLOAD_WIDTHS of IDS_HEADER.
checks: writes a resource script of the checks alone, each of the bytes of
its FILE.
"""
import lzma
import os
import struct
import sys
import zlib

RAW_TYPE = 3000
PACKED_TYPE = 3001
CHECK_TYPE = 3003
# The decoder's window is the smaller of this and the file: memory at
# install stays the same for a file of any size.
PAYLOAD_DICTIONARY = 1 << 20
MINIMUM_GAIN = 0.05


# A picture's bytes come three to a pixel: position states help none, and
# the best count of literal context bits differs from picture to picture.
PICTURE_LITERAL_CONTEXTS = (1, 2, 3, 4)


def pack(data, dictionary, options=None):
    coded = lzma.compress(data, format=lzma.FORMAT_ALONE, filters=[dict({
        "id": lzma.FILTER_LZMA1, "preset": 9 | lzma.PRESET_EXTREME,
        "dict_size": max(4096, min(dictionary, len(data)))}, **(options or {}))])
    # The encoder writes an unknown size (all ones); the decoder checks the
    # real one.
    return coded[:5] + struct.pack("<Q", len(data)) + coded[13:]


def pack_picture(data):
    """The smallest of the streams of the picture's coder settings (the
    stream's header names them, so the decoder follows), the first of
    equals."""
    streams = [pack(data, len(data), {"lc": lc, "lp": 0, "pb": 0}) for lc in PICTURE_LITERAL_CONTEXTS]
    return min(streams, key=len)


def write_if_changed(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def picture(bmp_file, out_file):
    with open(bmp_file, "rb") as f:
        data = f.read()
    if data[:2] != b"BM" or len(data) < 14 + 40:
        sys.exit("%s: not a bitmap file" % bmp_file)
    dib = data[14:]
    write_if_changed(out_file, pack_picture(dib))


def check_text(data):
    """An item's check: what the installer compares the bytes it wrote with."""
    return "%08X %d" % (zlib.crc32(data), len(data))


def check_line(name, data):
    return '%s %d { "%s" }\n' % (name, CHECK_TYPE, check_text(data))


def is_preset(name):
    return "PRESETS" in name.upper().replace(":", "").replace("_", "")


def payload(mode, rc_file, pack_dir, pairs):
    lines = ["// Generated: the payload resources, type %d as they are, type %d packed, and their checks, type %d.\n"
             % (RAW_TYPE, PACKED_TYPE, CHECK_TYPE)]
    if pairs[:1] == ["--widths"]:
        ids_header, widths_file = pairs[1:3]
        pairs = pairs[3:]
        lines.append('#include "%s"\n' % ids_header)
        lines.append('IDR_PAYLOAD_WIDTHS RCDATA "%s"\n' % widths_file)
    os.makedirs(pack_dir, exist_ok=True)
    for pair in pairs:
        name, path = pair.split("=", 1)
        entry = (RAW_TYPE, path)
        with open(path, "rb") as f:
            data = f.read()
        lines.append(check_line(name, data))
        if mode == "lzma" and not is_preset(name):
            coded = pack(data, PAYLOAD_DICTIONARY)
            if len(coded) <= len(data) * (1 - MINIMUM_GAIN):
                packed = os.path.join(pack_dir, name.replace(":", "_") + ".lzma")
                write_if_changed(packed, coded)
                entry = (PACKED_TYPE, packed)
        # Unquoted names: windres would join a quoted name with the string before it.
        lines.append('%s %d "%s"\n' % (name, entry[0], entry[1]))
    # Written every time: what it names may have changed even when it has not.
    with open(rc_file, "w") as f:
        f.write("".join(lines))


def checks(rc_file, pairs):
    lines = ["// Generated: the checks of payload items, type %d.\n" % CHECK_TYPE]
    for pair in pairs:
        name, path = pair.split("=", 1)
        with open(path, "rb") as f:
            lines.append(check_line(name, f.read()))
    write_if_changed(rc_file, "".join(lines).encode())


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "picture":
        picture(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 5 and sys.argv[1] == "payload" and sys.argv[2] in ("lzma", "none"):
        payload(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:])
    elif len(sys.argv) >= 3 and sys.argv[1] == "checks":
        checks(sys.argv[2], sys.argv[3:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
