#!/usr/bin/env python3
"""Writes the headers of a program image and nothing more: a DOS header
naming the PE header, the file header with the given machine, and a PE32+
(PE32 for i386) optional header. A stand-in for a plug-in built for a
machine no compiler here targets.

usage: make_image_headers.py OUTPUT MACHINE_HEX dll|exe
"""
import struct
import sys

PE_OFFSET = 0x80
OPTIONAL_SIZE = 0xF0
EXECUTABLE_IMAGE, LARGE_ADDRESSES, DLL = 0x0002, 0x0020, 0x2000


def main():
    output, machine, kind = sys.argv[1], int(sys.argv[2], 16), sys.argv[3]
    flags = EXECUTABLE_IMAGE | LARGE_ADDRESSES | (DLL if kind == "dll" else 0)
    magic = 0x10B if machine == 0x014C else 0x20B
    dos = bytearray(PE_OFFSET)
    dos[0:2] = b"MZ"
    struct.pack_into("<I", dos, 0x3C, PE_OFFSET)
    file_header = struct.pack("<HHIIIHH", machine, 0, 0, 0, 0, OPTIONAL_SIZE, flags)
    optional = struct.pack("<H", magic) + bytes(OPTIONAL_SIZE - 2)
    with open(output, "wb") as f:
        f.write(bytes(dos) + b"PE\0\0" + file_header + optional)


if __name__ == "__main__":
    main()
