#!/usr/bin/env python3
"""Writes the payload of an installer whose install takes seconds: a small
plug-in and a texture of SIZE_MIB MiB of random hex digits, packed (random
digits decode slowly per byte, so the file stays small for the time it
takes), and long.rc, which embeds both with their checks. The same
arguments always give the same bytes.

usage: make_long_payload.py PACK_RESOURCES_PY OUTPUT_DIR SIZE_MIB
"""
import importlib.util
import lzma
import os
import random
import struct
import sys


def main():
    spec = importlib.util.spec_from_file_location("pack_resources", sys.argv[1])
    packer = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(packer)
    out = sys.argv[2]
    size = int(sys.argv[3]) << 20
    os.makedirs(out, exist_ok=True)

    texture = random.Random(size).randbytes(size // 2).hex().encode()
    # The quickest preset: the installer's decoder reads any LZMA stream.
    coded = lzma.compress(texture, format=lzma.FORMAT_ALONE, filters=[{
        "id": lzma.FILTER_LZMA1, "preset": 0, "dict_size": packer.PAYLOAD_DICTIONARY}])
    packed = coded[:5] + struct.pack("<Q", len(texture)) + coded[13:]
    plugin = b"MZ a small plug-in" * 100
    files = {"long_texture.lzma": packed, "plugin.8bf": plugin}
    for name, data in files.items():
        packer.write_if_changed(os.path.join(out, name), data)
    lines = [
        '%s %d "%s"\n' % ("GLIMMEROCK__LONG.8BF", packer.RAW_TYPE, os.path.join(out, "plugin.8bf")),
        packer.check_line("GLIMMEROCK__LONG.8BF", plugin),
        '%s %d "%s"\n' % ("GLIMMEROCK__TEXTURES.8TX", packer.PACKED_TYPE, os.path.join(out, "long_texture.lzma")),
        packer.check_line("GLIMMEROCK__TEXTURES.8TX", texture),
    ]
    packer.write_if_changed(os.path.join(out, "long.rc"), "".join(lines).encode())


if __name__ == "__main__":
    main()
