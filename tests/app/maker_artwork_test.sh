#!/bin/bash
# tools/make_artwork.py: without a maker it draws the default set byte for
# byte as resources/ holds it; with --maker and --product it draws their
# words and monogram, and the set passes the build's checks, the icon's
# included, while everything away from the lettering and the logo stays the
# default set's. A folder that was there keeps its other files.
# usage: maker_artwork_test.sh SOURCE_DIR WORK_DIR PYTHON
set -e -o pipefail
source_dir=$1 work=$2 python=$3
fail() { echo "FAILED: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/default"
echo notes > "$work/default/notes.txt"
echo old > "$work/default/background.bmp"

"$python" "$source_dir/tools/make_artwork.py" "$work/default"
for f in background.bmp exit.bmp install.bmp finish.bmp logo.bmp selector.bmp hand.cur main_icon.ico; do
    cmp "$work/default/$f" "$source_dir/resources/$f" || fail "the default $f is not the one in resources/"
done
[ "$(cat "$work/default/notes.txt")" = notes ] || fail "notes.txt did not stay in the folder"

"$python" "$source_dir/tools/make_artwork.py" --maker Quillmoss --product "Lantern glow" "$work/maker"
"$python" "$source_dir/tools/check_artwork.py" "$work/maker" || fail "the maker's set does not pass the artwork check"
"$python" "$source_dir/tools/check_artwork.py" --icon "$work/maker/main_icon.ico" || fail "the maker's icon does not pass"
for f in exit.bmp install.bmp finish.bmp selector.bmp hand.cur; do
    cmp -s "$work/maker/$f" "$source_dir/resources/$f" || fail "$f changed with the maker's name"
done
for f in background.bmp logo.bmp main_icon.ico; do
    cmp -s "$work/maker/$f" "$source_dir/resources/$f" && fail "$f is the default one"
done
# Rows and columns of the background that differ from the default: only
# inside the lettering's area of the panel (x 20 to 175, y 60 to 170).
"$python" - "$work/maker/background.bmp" "$source_dir/resources/background.bmp" <<'PY'
import struct, sys
def pixels(path):
    data = open(path, "rb").read()
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    return width, height, lambda x, y: data[offset + (height - 1 - y) * stride + 3 * x:][:3]
w, h, maker = pixels(sys.argv[1])
_, _, default = pixels(sys.argv[2])
changed = [(x, y) for y in range(h) for x in range(w) if maker(x, y) != default(x, y)]
xs = [x for x, _ in changed]
ys = [y for _, y in changed]
print("changed %d pixels in x %d..%d, y %d..%d" % (len(changed), min(xs), max(xs), min(ys), max(ys)))
sys.exit(0 if changed and min(xs) >= 20 and max(xs) <= 175 and min(ys) >= 60 and max(ys) <= 170 else 1)
PY
echo "maker artwork: default set byte for byte, the maker's words and monogram where the default's are"
