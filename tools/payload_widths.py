#!/usr/bin/env python3
"""Writes the table of the payload's plug-in image widths, which the
installer embeds beside the payload: for each file that is a program image
(MZ header, then the PE signature at the offset the header names) of an
i386, x86-64 or ARM64 machine, its resource name and "32", "64" or "arm64",
as NUL-ended texts, with an empty text after the last. Other files (textures, preset
blocks, images for other machines) are not listed. The table is rewritten
only when it changes.

usage: payload_widths.py OUTPUT NAME=FILE...
       payload_widths.py --program-images NAME=FILE...
The second form prints the name of each file that is a program image of any
machine, one a line: the build warns of one whose installed name is no
plug-in's.
"""
import struct
import sys

from pack_resources import write_if_changed

# The file header's machine, as the loader reads it: an ARM64X image holds
# ARM64's (0xAA64), an ARM64EC image x86-64's (0x8664).
MACHINE_WIDTHS = {0x014C: b"32", 0x8664: b"64", 0xAA64: b"arm64"}


def image_machine(path):
    """The machine field of a program image, None for any other file."""
    with open(path, "rb") as f:
        header = f.read(64)
        if len(header) < 64 or header[:2] != b"MZ":
            return None
        (pe_offset,) = struct.unpack_from("<I", header, 0x3C)
        f.seek(pe_offset)
        signature = f.read(6)
    if len(signature) < 6 or signature[:4] != b"PE\0\0":
        return None
    (machine,) = struct.unpack_from("<H", signature, 4)
    return machine


def image_width(path):
    """b"32", b"64" or b"arm64" for an i386, x86-64 or ARM64 program image,
    None otherwise."""
    return MACHINE_WIDTHS.get(image_machine(path))


def main():
    if sys.argv[1] == "--program-images":
        for pair in sys.argv[2:]:
            name, path = pair.split("=", 1)
            if image_machine(path) is not None:
                print(name.upper())
        return
    output = sys.argv[1]
    table = b""
    for pair in sys.argv[2:]:
        name, path = pair.split("=", 1)
        width = image_width(path)
        if width:
            table += name.upper().encode("ascii") + b"\0" + width + b"\0"
    table += b"\0"
    write_if_changed(output, table)


if __name__ == "__main__":
    main()
