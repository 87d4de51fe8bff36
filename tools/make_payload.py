#!/usr/bin/env python3
"""Writes the demo payload: three files of the shipped sizes, with
deterministic content (SHA-256 in counter mode), so that every build embeds
the same bytes without megabytes of binary in the repository.

usage: make_payload.py OUTPUT_DIR
"""
import hashlib
import os
import sys

DEMO_FILES = [
    ("glimmerock_demo.8bf", 2891776),
    ("textures03.8tx", 363133),
    ("textures04.8tx", 900156),
]


def stream(seed, size):
    out = bytearray()
    counter = 0
    while len(out) < size:
        out += hashlib.sha256(b"%s:%d" % (seed.encode(), counter)).digest()
        counter += 1
    return bytes(out[:size])


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    for name, size in DEMO_FILES:
        data = stream(name, size)
        path = os.path.join(outdir, name)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue  # unchanged: keep the timestamp, no relink
        except OSError:
            pass
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
