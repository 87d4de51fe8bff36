#!/bin/bash
# Install speed of one large packed item, at both widths, in one run: the
# installer's own writers (payload/payload_file.h) install a texture-like
# file from its packed stream (type 3001, packed as the build packs payload:
# tools/pack_resources.py) and as it is (type 3000), and an NSIS installer
# of the same file (makensis, SetCompressor /SOLID lzma) installs it
# silently (/S /D=folder), the three in turns; beside the stored install, its
# floor: a durable copy of the same bytes (temporary file, 1 MiB writes,
# flush, rename) without a check. The x86_64 programs run under
# wine64, the i686 ones (and NSIS's x86 installer) under the private 32-bit
# Wine of tools/wine32.sh. Prints medians side by side with their ratios,
# and where the packed install's time goes; no pass or fail.
#   bash tools/bench_install.sh                  # 64 MiB, 5 runs at each width
#   SIZE_MIB=128 RUNS=7 bash tools/bench_install.sh
#   BUILD=build/win64 BUILD32=build/win32 bash tools/bench_install.sh
#   bash tools/bench_install.sh --write-docs    # the report into docs/benchmarks.md too
# The build trees need -DTARNWICK_TESTS=ON (the benchmark program is built
# with the tests); a missing tree is configured so. Everything the run
# writes stays under build/bench-install/.
set -e -o pipefail
cd "$(dirname "$0")/.."
# --write-docs: the report also goes into docs/benchmarks.md, between the
# markers of bench_install, in place of the last run's (without the per-run lines).
if [ "${1:-}" = --write-docs ]; then
    shift
    report=$(mktemp)
    trap 'rm -f "$report"' EXIT
    bash "tools/$(basename "$0")" "$@" | tee "$report"
    python3 tools/docs_block.py --drop '^  run [0-9]+:' docs/benchmarks.md bench_install <"$report"
    exit
fi
root=$PWD
build=${BUILD:-build/win64}
build32=${BUILD32:-build/win32}
runs=${RUNS:-5}
mib=${SIZE_MIB:-64}
work=$root/build/bench-install
began=$(date +%s)

bash tools/install-deps.sh >&2
bash tools/wine32.sh >&2
for pair in "$build:x86_64" "$build32:i686"; do
    dir=${pair%:*} width=${pair#*:}
    if [ ! -f "$dir/build.ninja" ] || ! grep -q '^build tests/bench/bench_install' "$dir/build.ninja"; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$width.cmake -DTARNWICK_TESTS=ON >/dev/null
    fi
    cmake --build "$dir" --target bench_install >/dev/null
done

# The item: rows of RGBA texels whose colour drifts from row to row, with a
# fine grain of small steps and an opaque alpha; it packs to about a quarter.
data=$work/data-${mib}MiB
if [ ! -f "$data/done" ]; then
    echo "Making the ${mib} MiB item and packing it (once; about $((mib / 3)) s)" >&2
    rm -rf "$data"
    mkdir -p "$data"
    python3 - "$mib" "$data" "$root/tools/pack_resources.py" <<'EOF'
import importlib.util, random, sys
mib, out, packer_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
spec = importlib.util.spec_from_file_location("pack_resources", packer_path)
packer = importlib.util.module_from_spec(spec)
spec.loader.exec_module(packer)
rng = random.Random(20260)
width = 8192
steps = []
for step, weight in enumerate([40, 25, 15, 10, 5, 2, 2, 1]):
    steps += [step] * weight
grain = [steps[b * len(steps) // 256] for b in range(256)]
alpha = b"\xff" * (width // 4)
texture = bytearray()
for r in range(mib * 1048576 // width):
    base = (r * 3 // 7 + (r // 64) * 37) & 0xFF
    row = bytearray(rng.randbytes(width).translate(bytes((base + g) & 0xFF for g in grain)))
    row[3::4] = alpha
    texture += row
texture = bytes(texture)
with open(out + "/texture.8tx", "wb") as f:
    f.write(texture)
with open(out + "/texture.lzma", "wb") as f:
    f.write(packer.pack(texture, packer.PAYLOAD_DICTIONARY))
EOF
    touch "$data/done"
fi

# NSIS installers of the item, one a width, and the same with a one-byte
# file: the cost of starting an NSIS installer. Made again when missing.
nsis=$work/nsis-${mib}MiB
mkdir -p "$nsis"
printf 'x' >"$nsis/tiny.8tx"
for target in x86-unicode amd64-unicode; do
    for kind in full empty; do
        exe=$nsis/$kind-$target.exe
        [ -f "$exe" ] && continue
        file=$data/texture.8tx
        [ $kind = empty ] && file=$nsis/tiny.8tx
        echo "Building $exe with makensis (once)" >&2
        cat >"$nsis/$kind-$target.nsi" <<EOF
Unicode true
Target $target
SetCompressor /SOLID lzma
Name "Texture"
OutFile "$exe"
InstallDir "\$TEMP\\Texture"
RequestExecutionLevel user
Section
  SetOutPath "\$INSTDIR"
  File "/oname=Texture.8tx" "$file"
SectionEnd
EOF
        makensis -V1 "$nsis/$kind-$target.nsi" >&2
    done
done

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD 2>/dev/null || commit="$commit + uncommitted changes"
echo "Tarnwick install benchmark, commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start; $(/usr/lib/wine/wine64 --version);" \
    "$(makensis -VERSION) (SetCompressor /SOLID lzma, its default dictionary)"
echo "Medians of $runs runs at each width, after one warm-up run"

find_exe() { find "$1" -name bench_install.exe | head -n 1; }
values=$work/values.txt
: >"$values"
export WINEDEBUG=-all
# One virtual display; each width in a prefix of the run's own, whose Wine
# server is stopped after it, also after a failed run.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e -o pipefail
    runs=$1 work=$2 data=$3 nsis=$4 values=$5 exe64=$6 exe32=$7
    stop() { for p in "$work/prefix64" "$work/prefix32"; do WINEPREFIX=$p /usr/lib/wine/wineserver64 -k 2>/dev/null || true; done; }
    trap stop EXIT
    width() {  # LABEL WINE_RUN_OPTION... BENCH NSIS_TARGET PREFIX
        local label=$1 option=$2 exe=$3 target=$4 prefix=$5
        echo
        echo "== $label"
        cmake/wine-run.sh $option "$prefix" "$exe" "$runs" "$data/texture.8tx" "$data/texture.lzma" \
            "$nsis/full-$target.exe" "$nsis/empty-$target.exe" "$work/install-$label" |
            tr -d "\r" | sed "s/^value /value $label /" | tee -a "$values" | grep -v "^value "
        echo "value $label load $(cut -d" " -f1 /proc/loadavg)" >>"$values"
        WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        rm -rf "$work/install-$label"  # the copies of the item
        echo "  (load average after it: $(cut -d" " -f1-3 /proc/loadavg))"
    }
    width x86_64 "" "$exe64" amd64-unicode "$work/prefix64"
    width i686 --32 "$exe32" x86-unicode "$work/prefix32"
' _ "$runs" "$work" "$data" "$nsis" "$values" "$root/$(find_exe "$build")" "$root/$(find_exe "$build32")"

value() { awk -v w="$1" -v k="$2" '$1 == "value" && $2 == w && $3 == k { print $4 }' "$values"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
net() { awk -v a="$(value "$1" nsis_ms)" -v b="$(value "$1" nsis_empty_ms)" 'BEGIN { printf "%.1f", a - b }'; }
size=$(value x86_64 size)
echo
echo "Summary: one item of $size bytes, packed to $(value x86_64 packed_size) (ms, medians of $runs runs)"
printf '  %-44s %14s %14s\n' "" "x86_64" "i686 (qemu)"
printf '  %-44s %14s %14s\n' "packed (3001), installer's writer" "$(value x86_64 packed_ms)" "$(value i686 packed_ms)"
printf '  %-44s %14s %14s\n' "stored as it is (3000), installer's writer" "$(value x86_64 raw_ms)" "$(value i686 raw_ms)"
printf '  %-44s %14s %14s\n' "durable copy, no check (the floor)" "$(value x86_64 copy_ms)" "$(value i686 copy_ms)"
printf '  %-44s %14s %14s\n' "NSIS /SOLID lzma, its start taken off" "$(net x86_64)" "$(net i686)"
printf '  %-44s %14s %14s\n' "stored as it is / durable copy" "$(ratio "$(value x86_64 raw_ms)" "$(value x86_64 copy_ms)")" \
    "$(ratio "$(value i686 raw_ms)" "$(value i686 copy_ms)")"
printf '  %-44s %14s %14s\n' "packed / stored as it is" "$(ratio "$(value x86_64 packed_ms)" "$(value x86_64 raw_ms)")" \
    "$(ratio "$(value i686 packed_ms)" "$(value i686 raw_ms)")"
printf '  %-44s %14s %14s\n' "packed / NSIS" "$(ratio "$(value x86_64 packed_ms)" "$(net x86_64)")" \
    "$(ratio "$(value i686 packed_ms)" "$(net i686)")"
printf '  %-44s %14s %14s\n' "load average (1 min) after the width's runs" "$(value x86_64 load)" "$(value i686 load)"
echo
echo "Took $(( $(date +%s) - began )) s."
