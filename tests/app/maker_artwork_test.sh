#!/bin/bash
# tools/make_artwork.py: without a maker it draws the default set byte for
# byte as resources/ holds it, every scale (its wordless buttons and its
# English 1x worded ones); --worded-buttons draws worded buttons; with --maker, --product and
# --size it draws their words and monogram, and every scale of the set
# passes the build's checks, the icon's included, while the pictures without
# lettering stay the default set's. A folder that was there keeps its other
# files.
# usage: maker_artwork_test.sh SOURCE_DIR WORK_DIR PYTHON
set -e -o pipefail
source_dir=$1 work=$2 python=$3
fail() { echo "FAILED: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/default"
echo notes > "$work/default/notes.txt"
echo old > "$work/default/background.bmp"

"$python" "$source_dir/tools/make_artwork.py" "$work/default"
scaled=
for at in "" @1.25x @1.5x @2x @2.5x; do
    scaled="$scaled background$at.bmp exit$at.bmp install$at.bmp finish$at.bmp logo$at.bmp selector$at.bmp hand$at.cur"
done
for f in $scaled main_icon.ico exit-en.bmp install-en.bmp finish-en.bmp subtitle-panel.bmp; do
    cmp "$work/default/$f" "$source_dir/resources/$f" || fail "the default $f is not the one in resources/"
done
[ "$(ls "$work/default" | wc -l)" = 41 ] || fail "the default set is not 40 pictures and the notes: $(ls "$work/default")"
[ "$(cat "$work/default/notes.txt")" = notes ] || fail "notes.txt did not stay in the folder"

"$python" "$source_dir/tools/make_artwork.py" --maker Quillmoss --product "Lantern glow" "$work/maker"
held=$("$python" "$source_dir/tools/check_artwork.py" "$work/maker") || fail "the maker's set does not pass the artwork check"
[ "$held" = "100;125;150;200;250" ] || fail "the maker's set holds the scales $held"
"$python" "$source_dir/tools/check_artwork.py" --icon "$work/maker/main_icon.ico" || fail "the maker's icon does not pass"
for f in $scaled; do
    case $f in background*|logo*) continue ;; esac
    cmp -s "$work/maker/$f" "$source_dir/resources/$f" || fail "$f changed with the maker's name"
done
# A maker's buttons are wordless, as the default set's; worded when asked,
# in the default set's English 1x pictures' pixels.
ls "$work/maker" | grep -q -- "-en.bmp\|subtitle" && fail "the maker's set has the kit's English buttons or subtitle"
"$python" "$source_dir/tools/make_artwork.py" --maker Quillmoss --worded-buttons --scales 1,2 "$work/worded"
for f in exit install finish; do
    cmp -s "$work/worded/$f.bmp" "$source_dir/resources/$f-en.bmp" || fail "the worded $f.bmp is not the kit's English one"
    cmp -s "$work/worded/$f@2x.bmp" "$source_dir/resources/$f@2x.bmp" && fail "the worded $f@2x.bmp has no words"
done
# Another size: each scale's background is that size at its scale.
"$python" "$source_dir/tools/make_artwork.py" --maker Quillmoss --size 560x320 --scales 1,1.25,2.5 "$work/sized"
"$python" "$source_dir/tools/check_artwork.py" "$work/sized" >/dev/null || fail "the 560 x 320 set does not pass"
for size in background.bmp:560:320 background@1.25x.bmp:700:400 background@2.5x.bmp:1400:800; do
    IFS=: read -r f w h <<<"$size"
    [ "$(od -An -tu4 -j18 -N8 "$work/sized/$f" | tr -s ' ')" = " $w $h" ] || fail "$f is not $w x $h"
done
[ -e "$work/sized/logo@2x.bmp" ] && fail "--scales 1,1.25,2.5 drew a 2x set"
for f in background.bmp logo.bmp main_icon.ico; do
    cmp -s "$work/maker/$f" "$source_dir/resources/$f" && fail "$f is the default one"
done
# Rows and columns of the background that differ from the default: only
# inside the lettering's area of the panel (x 20 to 175, y 60 to 176), the
# default's English subtitle left out.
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
sys.exit(0 if changed and min(xs) >= 20 and max(xs) <= 175 and min(ys) >= 60 and max(ys) <= 176 else 1)
PY
echo "maker artwork: default set byte for byte, the maker's words and monogram where the default's are"
