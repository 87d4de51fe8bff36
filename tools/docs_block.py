#!/usr/bin/env python3
"""Puts a benchmark's report into a document in place of the last one.

usage: docs_block.py [--drop REGEX] DOCUMENT NAME < REPORT

The report (standard input) replaces what stands between the document's two
marker lines
    <!-- NAME: begin -->
    <!-- NAME: end -->
as one fenced text block; the rest of the document stays as it is. --drop
leaves out the report's lines that match REGEX (a benchmark's per-run lines).
Without both markers, once each and in that order, or with an empty report,
it says so in one line and writes nothing. The document is replaced whole
(a temporary file renamed over it), so an interrupted run leaves it as it was.
"""
import argparse
import os
import re
import sys
import tempfile


def marker(name, end):
    return f'<!-- {name}: {"end" if end else "begin"} -->'


def replace_block(document, name, report):
    """The document's text with the block of `name` holding `report`; raises ValueError."""
    begin, end = marker(name, False), marker(name, True)
    lines = document.split('\n')
    starts = [i for i, line in enumerate(lines) if line.strip() == begin]
    ends = [i for i, line in enumerate(lines) if line.strip() == end]
    if len(starts) != 1 or len(ends) != 1 or ends[0] < starts[0]:
        raise ValueError(f"needs the lines '{begin}' and '{end}', once each and in that order")
    body = report.rstrip('\n')
    if not body.strip():
        raise ValueError('the report is empty')
    fence = '```'
    while fence in body:
        fence += '`'
    block = [fence] + body.split('\n') + [fence]
    return '\n'.join(lines[:starts[0] + 1] + block + lines[ends[0]:])


def main():
    parser = argparse.ArgumentParser(description='Puts a benchmark report between its markers in a document.')
    parser.add_argument('--drop', metavar='REGEX', help="leave out the report's lines that match")
    parser.add_argument('document')
    parser.add_argument('name')
    args = parser.parse_args()
    report = sys.stdin.read()
    if args.drop:
        try:
            drop = re.compile(args.drop)
        except re.error as e:
            sys.exit(f'docs_block.py: --drop {args.drop!r}: {e}')
        report = ''.join(line for line in report.splitlines(keepends=True) if not drop.search(line))
    try:
        with open(args.document, encoding='utf-8') as f:
            text = f.read()
        text = replace_block(text, args.name, report)
    except (OSError, ValueError) as e:
        sys.exit(f'docs_block.py: {args.document}: {e}')
    folder = os.path.dirname(os.path.abspath(args.document))
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', dir=folder, delete=False,
                                     prefix='.docs_block.') as out:
        try:
            out.write(text)
            out.close()
            os.chmod(out.name, os.stat(args.document).st_mode & 0o777)
            os.replace(out.name, args.document)
        except BaseException:
            os.unlink(out.name)
            raise
    print(f'{args.document}: the block {args.name} holds this run', file=sys.stderr)


if __name__ == '__main__':
    main()
