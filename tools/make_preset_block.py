#!/usr/bin/env python3
"""Makes a preset block for the payload: the kind's records, one after the
other, each exactly the kind's record size. The installer writes record n as
the binary value named by the kind's stem and n (Portrait01, Portrait02, ...)
and does not look inside a record.

The kinds are read from the installer's own table, payload/preset_block.cpp,
so that this tool and the installer never disagree. Each RECORD is either
hex digits only (two a byte) or the path of a file that holds the record.
A wrong number of records or a record of the wrong size is refused, and no
block is written.
"""
import argparse
import os
import re
import string
import sys

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "payload", "preset_block.cpp")
# {"Sketches", "PresetsSketchesbin", "Pallidor", "Portrait", 64, 12},
ENTRY = re.compile(r'\{\s*"(\w+)",\s*"(\w+)",\s*"(\w+)",\s*"(\w+)",\s*(\d+),\s*(\d+)\s*\}')


def preset_kinds():
    """The installer's kinds: word -> (marker, product, stem, record size, records)."""
    with open(TABLE, encoding="utf-8") as f:
        source = f.read()
    declared = re.search(r"presetKinds\[(\d+)\]\s*=\s*\{(.*?)\n\};", source, re.S)
    if not declared:
        raise SystemExit("make_preset_block.py: no presetKinds table in " + TABLE)
    entries = ENTRY.findall(declared.group(2))
    if len(entries) != int(declared.group(1)):
        raise SystemExit("make_preset_block.py: could not read the presetKinds table of " + TABLE)
    return {e[0]: (e[1], e[2], e[3], int(e[4]), int(e[5])) for e in entries}


def record_bytes(record):
    if record and all(c in string.hexdigits for c in record):
        if len(record) % 2:
            raise ValueError("'%s' is an odd number of hex digits" % record)
        return bytes.fromhex(record)
    with open(record, "rb") as f:
        return f.read()


def main():
    kinds = preset_kinds()
    epilog = "kinds (from payload/preset_block.cpp):\n" + "\n".join(
        "  %-9s %d records of %d bytes (%d bytes), values %s01.., resource name PRESETS__%s:BIN"
        % (word, records, size, records * size, stem, word.upper())
        for word, (_, _, stem, size, records) in kinds.items())
    parser = argparse.ArgumentParser(
        description="Makes a preset block of the kind's records, each exactly the kind's record size.",
        epilog=epilog, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("kind", metavar="KIND", help="the kind's word: " + ", ".join(kinds))
    parser.add_argument("output", metavar="OUTPUT", help="the block file to write")
    parser.add_argument("records", metavar="RECORD", nargs="*",
                        help="a record: hex digits only, or the path of a file holding it")
    args = parser.parse_args()

    word = next((w for w in kinds if w.lower() == args.kind.lower()), None)
    if word is None:
        sys.exit("make_preset_block.py: '%s' is no preset kind; the kinds are %s" % (args.kind, ", ".join(kinds)))
    stem, size, records = kinds[word][2:]
    if len(args.records) != records:
        sys.exit("make_preset_block.py: a %s preset block holds %d records; %d given"
                 % (word, records, len(args.records)))
    block = b""
    for n, record in enumerate(args.records, 1):
        try:
            data = record_bytes(record)
        except (OSError, ValueError) as error:
            sys.exit("make_preset_block.py: record %d (%s%02d): %s" % (n, stem, n, error))
        if len(data) != size:
            sys.exit("make_preset_block.py: record %d (%s%02d) has %d byte%s; a %s record has %d"
                     % (n, stem, n, len(data), "" if len(data) == 1 else "s", word, size))
        block += data
    with open(args.output, "wb") as f:
        f.write(block)


if __name__ == "__main__":
    main()
