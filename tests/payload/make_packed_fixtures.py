#!/usr/bin/env python3
"""Writes the packed-payload tests' fixtures: a texture that packs well and is
several decoder chunks long, noise that does not pack, and streams that must
not install, made from the texture's packed stream, with broken.rc, which
embeds those streams as packed items, each with the check of the texture.
Also a longer texture packed with a window of a quarter of its size, whose
decoding goes round its window several times.

usage: make_packed_fixtures.py PACK_RESOURCES_PY OUTPUT_DIR
"""
import hashlib
import importlib.util
import os
import struct
import sys


def main():
    spec = importlib.util.spec_from_file_location("pack_resources", sys.argv[1])
    packer = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(packer)
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)

    # 200,003 bytes: three whole chunks of 64 KiB and a part of one.
    texture = bytearray()
    n = 0
    while len(texture) < 200003:
        texture += b"texel %6d: %3d %3d %3d\r\n" % (n, n * 7 % 256, n * 13 % 256, n * 29 % 256)
        n += 1
    texture = bytes(texture[:200003])
    noise = bytearray()
    while len(noise) < 100000:
        noise += hashlib.sha256(b"noise:%d" % len(noise)).digest()
    noise = bytes(noise[:100000])

    packed = packer.pack(texture, packer.PAYLOAD_DICTIONARY)
    size = len(texture)
    middle = len(packed) // 2
    broken = {
        # A byte of the coded data changed.
        "flipped.lzma": packed[:middle] + bytes([packed[middle] ^ 0x55]) + packed[middle + 1:],
        # The end of the stream missing.
        "truncated.lzma": packed[:middle],
        # Headers that declare one byte more or one less than the data hold.
        "longer.lzma": packed[:5] + struct.pack("<Q", size + 1) + packed[13:],
        "shorter.lzma": packed[:5] + struct.pack("<Q", size - 1) + packed[13:],
        # One bit flipped where the decoder still finds the end mark at the
        # declared size: only the check tells the bytes are wrong.
        "accepted.lzma": packed[:14] + bytes([packed[14] ^ 1]) + packed[15:],
    }
    # 1,000,003 bytes in a window of 256 KiB: four chunks of 64 KiB.
    wrapping = bytearray()
    while len(wrapping) < 1000003:
        wrapping += b"texel %6d: %3d %3d %3d\r\n" % (n, n * 11 % 256, n * 17 % 256, n * 23 % 256)
        n += 1
    wrapping = bytes(wrapping[:1000003])
    files = {"texture.8tx": texture, "noise.8tx": noise, "wrapping.8tx": wrapping,
             "wrapping.lzma": packer.pack(wrapping, 256 * 1024)}
    files.update(broken)
    for name, data in files.items():
        packer.write_if_changed(os.path.join(out, name), data)
    lines = []
    for name in broken:
        resource = "BROKEN__" + name[:-len(".lzma")].upper() + ".8TX"
        lines.append('%s %d "%s"\n' % (resource, packer.PACKED_TYPE, os.path.join(out, name)))
        lines.append(packer.check_line(resource, texture))
    packer.write_if_changed(os.path.join(out, "broken.rc"), "".join(lines).encode())


if __name__ == "__main__":
    main()
