#!/usr/bin/env python3
"""Copies a built installer with packed pictures damaged as a bad download
or a bad copy would leave them: the build's own checks have passed by then.

usage: damage_picture.py IN_EXE OUT_EXE [ID:DAMAGE...]

Each ID is a packed picture's resource id (type 3002: 222 is the 1x
background, 20222 the 2x one), each DAMAGE one of:
  flip    one bit flipped in the middle of the coded data
  cut     the stream cut to half its length
  size    the decoded size its header declares one more than the real one
  other   the stream replaced by the 1x picture's of the same kind (id modulo
          10000), which decodes well but has another set's size
Only bytes inside the resource change, and the resource's recorded length;
the file keeps its length and layout. Without any, the copy is whole. Each damaged stream is checked to be
what the damage says (a flipped or cut stream or a wrong declared size no
longer decodes; another picture decodes) before the copy is written.
"""
import lzma
import os
import struct
import sys

PICTURE_PACKED_TYPE = 3002
HEADER = 13  # 5 bytes of coder properties, the decoded size in 8 bytes


def u16(data, at):
    return struct.unpack_from("<H", data, at)[0]


def u32(data, at):
    return struct.unpack_from("<I", data, at)[0]


def resource_entry(image, type_id, name_id):
    """The file offset of the resource's data entry (its RVA and size) and of
    its data, for the first language of that type and id."""
    pe = u32(image, 0x3C)
    if image[pe:pe + 4] != b"PE\0\0":
        sys.exit("damage_picture.py: not a PE image")
    sections = u16(image, pe + 6)
    optional = pe + 24
    optional_size = u16(image, pe + 20)
    directories = optional + (96 if u16(image, optional) == 0x10B else 112)
    resource_rva = u32(image, directories + 2 * 8)
    table = optional + optional_size

    def file_offset(rva):
        for i in range(sections):
            s = table + 40 * i
            virtual_size, address, raw_size, raw = (u32(image, s + 8), u32(image, s + 12), u32(image, s + 16),
                                                    u32(image, s + 20))
            if address <= rva < address + max(virtual_size, raw_size):
                return raw + rva - address
        sys.exit("damage_picture.py: RVA 0x%x lies in no section" % rva)

    root = file_offset(resource_rva)

    def child(directory, wanted):
        named, ids = u16(image, directory + 12), u16(image, directory + 14)
        for i in range(named + ids):
            entry = directory + 16 + 8 * i
            name, target = u32(image, entry), u32(image, entry + 4)
            if wanted is None or (not name & 0x80000000 and name == wanted):
                return target
        return None

    level = root
    for wanted in (type_id, name_id, None):
        target = child(level, wanted)
        if target is None:
            sys.exit("damage_picture.py: no resource %s of type %d" % (name_id, type_id))
        level = root + (target & 0x7FFFFFFF)
        if wanted is None and target & 0x80000000:
            sys.exit("damage_picture.py: the resource's language entry is a directory")
    return level, file_offset(u32(image, level))


def decodes(stream):
    """Whether the stream decodes to exactly the size it declares, as the
    installer's decoder requires."""
    declared = struct.unpack_from("<Q", stream, 5)[0]
    try:
        data = lzma.LZMADecompressor(format=lzma.FORMAT_ALONE).decompress(stream[:5] + b"\xff" * 8 + stream[HEADER:])
    except lzma.LZMAError:
        return False
    return len(data) == declared


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        image = bytearray(f.read())
    for order in sys.argv[3:]:
        name, _, damage = order.partition(":")
        picture = int(name)
        entry, data = resource_entry(image, PICTURE_PACKED_TYPE, picture)
        size = u32(image, entry + 4)
        stream = bytes(image[data:data + size])
        if not decodes(stream):
            sys.exit("damage_picture.py: picture %d does not decode before it is damaged" % picture)
        if damage == "flip":
            at = HEADER + (size - HEADER) // 2
            image[data + at] ^= 0x10
        elif damage == "cut":
            struct.pack_into("<I", image, entry + 4, size // 2)
        elif damage == "size":
            declared = struct.unpack_from("<Q", image, data + 5)[0]
            struct.pack_into("<Q", image, data + 5, declared + 1)
        elif damage == "other":
            other_entry, other_data = resource_entry(image, PICTURE_PACKED_TYPE, picture % 10000)
            other_size = u32(image, other_entry + 4)
            if other_size > size or picture % 10000 == picture:
                sys.exit("damage_picture.py: picture %d cannot take the 1x picture's place" % picture)
            image[data:data + other_size] = image[other_data:other_data + other_size]
            struct.pack_into("<I", image, entry + 4, other_size)
        else:
            sys.exit("damage_picture.py: unknown damage '%s'" % damage)
        damaged = bytes(image[data:data + u32(image, entry + 4)])
        if decodes(damaged) != (damage == "other"):
            sys.exit("damage_picture.py: picture %d is not damaged as '%s' says" % (picture, damage))
    with open(target + ".part", "wb") as f:
        f.write(image)
    os.replace(target + ".part", target)


if __name__ == "__main__":
    main()
