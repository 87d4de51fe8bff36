#!/bin/bash
# The installer's size beside an NSIS installer (Debian's makensis, solid
# LZMA, a directory page) of the same files, built in the same run, and what
# packing costs at install. It prints figures side by side; no pass or fail.
#   - the demo payload: this installer packed (32- and 64-bit) and raw
#     (TARNWICK_COMPRESSION=none), and NSIS; packed with the default
#     pictures (TARNWICK_ARTWORK_SCALES=lean: every drawn set but 1.25x and
#     1.5x, made from 2x), with every drawn set (all) and with the 1x ones
#     alone (1);
#   - a realistic payload made here from real files no one here wrote: the
#     toolchain's libgfortran-5.dll for i686, stripped (an x86 DLL of about
#     3 MB), as the .8bf, and two DejaVu fonts as the textures; likewise;
#   - the code's own share and the pictures' share (bench_product size);
#   - install time and peak working set of the realistic payload, packed
#     against raw, at both widths (bench_product unpack);
#   - a maker's release of the realistic payload against makensis's build
#     of it, signed both (tools/bench_release.sh).
#   bash tools/build.sh        # once: build/win32 and build/win64 with their bench programs
#   bash tools/bench_size.sh   # RUNS=9 for more runs; BUILD=, BUILD32= for other build trees
set -e -o pipefail
# A build that fails inside $(...) ends the run, not a row of zeros.
shopt -s inherit_errexit
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD:-build/win64}
build32=${BUILD32:-build/win32}
runs=${RUNS:-5}
work=$root/build/bench-size
began=$(date +%s)

bash tools/install-deps.sh
bash tools/wine32.sh >/dev/null
for tree in "$build32:i686" "$build:x86_64"; do
    dir=${tree%%:*}
    [ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-${tree##*:}.cmake \
        -DTARNWICK_TESTS=ON >/dev/null
    cmake --build "$dir" --target TarnwickSetup bare_dialog bench_product >/dev/null
done

# The realistic payload.
real=$work/payload
mkdir -p "$real"
dll=$(i686-w64-mingw32-g++-posix -print-file-name=libgfortran-5.dll)
i686-w64-mingw32-strip -o "$real/glimmerock_real.8bf.new" "$dll"
cmp -s "$real/glimmerock_real.8bf.new" "$real/glimmerock_real.8bf" 2>/dev/null ||
    mv "$real/glimmerock_real.8bf.new" "$real/glimmerock_real.8bf"
rm -f "$real/glimmerock_real.8bf.new"
for pair in textures05.8tx:DejaVuSans.ttf textures06.8tx:DejaVuSerif.ttf; do
    cmp -s "/usr/share/fonts/truetype/dejavu/${pair#*:}" "$real/${pair%%:*}" ||
        cp "/usr/share/fonts/truetype/dejavu/${pair#*:}" "$real/${pair%%:*}"
done
realPairs="GLIMMEROCK__REAL.8BF=$real/glimmerock_real.8bf;TEXTURES05.8TX=$real/textures05.8tx;TEXTURES06.8TX=$real/textures06.8tx"

# A small maker's payload, likewise of real files: two plug-ins (the
# toolchain's libwinpthread-1.dll and libgcc_s_dw2-1.dll for i686,
# stripped), a texture file (a Liberation font) and a preset block of twelve
# 64-byte records (bytes of another Liberation font).
small=$work/small
mkdir -p "$small"
for pair in embertrace.8bf:libwinpthread-1.dll silkfold.8bf:libgcc_s_dw2-1.dll; do
    i686-w64-mingw32-strip -o "$small/${pair%%:*}.new" "$(i686-w64-mingw32-g++-posix -print-file-name=${pair#*:})"
    cmp -s "$small/${pair%%:*}.new" "$small/${pair%%:*}" 2>/dev/null || mv "$small/${pair%%:*}.new" "$small/${pair%%:*}"
    rm -f "$small/${pair%%:*}.new"
done
fonts=/usr/share/fonts/truetype/liberation
cmp -s "$fonts/LiberationMono-Regular.ttf" "$small/silkfold_textures.8tx" ||
    cp "$fonts/LiberationMono-Regular.ttf" "$small/silkfold_textures.8tx"
records=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read()[4096:4096 + 12 * 64]
print(" ".join(d[i:i + 64].hex() for i in range(0, len(d), 64)))' "$fonts/LiberationSans-Regular.ttf")
python3 tools/make_preset_block.py Sketches "$small/sketches.bin" $records
smallPairs="EMBERTRACE.8BF=$small/embertrace.8bf;SILKFOLD.8BF=$small/silkfold.8bf"
smallPairs="$smallPairs;SILKFOLD__TEXTURES.8TX=$small/silkfold_textures.8tx;PRESETS__SKETCHES:BIN=$small/sketches.bin"

# This installer's further builds: the demo payload raw, the realistic one
# packed and raw, at both widths, and both with the 1x pictures alone
# (installer only, no tests).
installer() {  # NAME TOOLCHAIN SETTINGS...
    local dir=$work/$1 toolchain=$2
    shift 2
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$toolchain.cmake "$@" >/dev/null
    cmake --build "$dir" --target TarnwickSetup >/dev/null
    echo "$dir/TarnwickSetup.exe"
}
echo "Building the installers (this installer's and NSIS's) ..." >&2
demoRaw32=$(installer demo-raw-32 i686 -DTARNWICK_COMPRESSION=none)
demoFirstScale32=$(installer demo-first-scale-32 i686 -DTARNWICK_ARTWORK_SCALES=1)
demoEveryScale32=$(installer demo-every-scale-32 i686 -DTARNWICK_ARTWORK_SCALES=all)
demoFirstScale64=$(installer demo-first-scale-64 x86_64 -DTARNWICK_ARTWORK_SCALES=1)
realPacked32=$(installer real-packed-32 i686 -DTARNWICK_COMPRESSION=lzma "-DTARNWICK_PAYLOAD=$realPairs")
realRaw32=$(installer real-raw-32 i686 -DTARNWICK_COMPRESSION=none "-DTARNWICK_PAYLOAD=$realPairs")
realPacked64=$(installer real-packed-64 x86_64 -DTARNWICK_COMPRESSION=lzma "-DTARNWICK_PAYLOAD=$realPairs")
realFirstScale32=$(installer real-first-scale-32 i686 -DTARNWICK_ARTWORK_SCALES=1 "-DTARNWICK_PAYLOAD=$realPairs")
realEveryScale32=$(installer real-every-scale-32 i686 -DTARNWICK_ARTWORK_SCALES=all "-DTARNWICK_PAYLOAD=$realPairs")
realRaw64=$(installer real-raw-64 x86_64 -DTARNWICK_COMPRESSION=none "-DTARNWICK_PAYLOAD=$realPairs")
# A maker's payload names its components: a check box for each product.
smallComponents="Embertrace filter|Embertrace|Select to install the Embertrace filter"
smallComponents="$smallComponents;Silkfold filter and textures|Silkfold|Select to install Silkfold and its textures"
small() {  # NAME TOOLCHAIN SETTINGS...
    installer "$@" "-DTARNWICK_PAYLOAD=$smallPairs" "-DTARNWICK_COMPONENTS=$smallComponents"
}
smallPacked32=$(small small-packed-32 i686)
smallPacked64=$(small small-packed-64 x86_64)
smallFirstScale32=$(small small-first-scale-32 i686 -DTARNWICK_ARTWORK_SCALES=1)
smallEveryScale32=$(small small-every-scale-32 i686 -DTARNWICK_ARTWORK_SCALES=all)

# NSIS of the same files: solid LZMA, a directory page, the files installed
# under the names this installer gives them.
nsis() {  # NAME FILE=INSTALLED_NAME...
    local name=$1 script=$work/$1.nsi
    shift
    {
        echo 'SetCompressor /SOLID lzma'
        echo 'Name "Tarnwick Plugins"'
        echo "OutFile \"$work/$name.exe\""
        echo 'InstallDir "$PROGRAMFILES\Tarnwick Plugins"'
        echo 'RequestExecutionLevel admin'
        echo 'Page directory'
        echo 'Page instfiles'
        echo 'Section'
        echo '  SetOutPath "$INSTDIR"'
        for pair in "$@"; do
            echo "  File \"/oname=${pair#*=}\" \"${pair%%=*}\""
        done
        echo 'SectionEnd'
    } >"$script"
    makensis -V1 "$script" >&2
    echo "$work/$name.exe"
}
demo=$root/$build32/payload
nsisDemo=$(nsis nsis-demo "$demo/glimmerock_demo.8bf=GlimmerockDemo.8bf" "$demo/textures03.8tx=Textures03.8tx" \
    "$demo/textures04.8tx=Textures04.8tx")
nsisReal=$(nsis nsis-real "$real/glimmerock_real.8bf=GlimmerockReal.8bf" "$real/textures05.8tx=Textures05.8tx" \
    "$real/textures06.8tx=Textures06.8tx")
# The preset block, which this installer writes to the registry, is a file
# there: its bytes are in the installer either way.
nsisSmall=$(nsis nsis-small "$small/embertrace.8bf=Embertrace.8bf" "$small/silkfold.8bf=Silkfold.8bf" \
    "$small/silkfold_textures.8tx=SilkfoldTextures.8tx" "$small/sketches.bin=Sketches.bin")

size() { stat -c %s "$1"; }
commas() { printf "%'d" "$1"; }
demoBytes=$(( $(size "$demo/glimmerock_demo.8bf") + $(size "$demo/textures03.8tx") + $(size "$demo/textures04.8tx") ))
realBytes=$(( $(size "$real/glimmerock_real.8bf") + $(size "$real/textures05.8tx") + $(size "$real/textures06.8tx") ))
smallBytes=0
for file in embertrace.8bf silkfold.8bf silkfold_textures.8tx sketches.bin; do
    smallBytes=$(( smallBytes + $(size "$small/$file") ))
done
row() {  # LABEL EXE PAYLOAD_BYTES REFERENCE_EXE
    local whole=$(size "$2") ref=$(size "$4")
    local beyond=$(( whole - $3 )) refBeyond=$(( ref - $3 ))
    LC_ALL=C.UTF-8 printf "  %-34s %12s %12s %12s %12s %6.3f\n" "$1" "$(commas "$whole")" "$(commas "$beyond")" \
        "$(commas "$ref")" "$(commas "$refBeyond")" "$(echo "$whole / $ref" | bc -l)"
}
header() {
    echo
    echo "$1"
    printf "  %-34s %12s %12s %12s %12s %6s\n" "" "whole" "beyond" "NSIS whole" "NSIS beyond" "ratio"
}

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD 2>/dev/null || commit="$commit + uncommitted changes"
echo "Tarnwick installer size benchmark, commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "$(makensis -VERSION) from Debian (SetCompressor /SOLID lzma); $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Sizes in bytes; beyond: the whole less the payload's own bytes; ratio: whole against NSIS's whole"
header "Demo payload: 3 files, $(commas $demoBytes) bytes (random: stored as they are)"
row "32-bit, packed (the default)" "$build32/TarnwickSetup.exe" $demoBytes "$nsisDemo"
row "64-bit, packed (the default)" "$build/TarnwickSetup.exe" $demoBytes "$nsisDemo"
row "32-bit, packed, every drawn set" "$demoEveryScale32" $demoBytes "$nsisDemo"
row "32-bit, packed, 1x pictures alone" "$demoFirstScale32" $demoBytes "$nsisDemo"
row "64-bit, packed, 1x pictures alone" "$demoFirstScale64" $demoBytes "$nsisDemo"
row "32-bit, TARNWICK_COMPRESSION=none" "$demoRaw32" $demoBytes "$nsisDemo"
header "Realistic payload: 3 files, $(commas $realBytes) bytes (x86 DLL, two fonts)"
row "32-bit, packed (the default)" "$realPacked32" $realBytes "$nsisReal"
row "64-bit, packed (the default)" "$realPacked64" $realBytes "$nsisReal"
row "32-bit, packed, every drawn set" "$realEveryScale32" $realBytes "$nsisReal"
row "32-bit, packed, 1x pictures alone" "$realFirstScale32" $realBytes "$nsisReal"
row "32-bit, TARNWICK_COMPRESSION=none" "$realRaw32" $realBytes "$nsisReal"
header "A small maker's payload: 4 files, $(commas $smallBytes) bytes (two x86 DLLs, a font, a preset block)"
row "32-bit, packed (the default)" "$smallPacked32" $smallBytes "$nsisSmall"
row "64-bit, packed (the default)" "$smallPacked64" $smallBytes "$nsisSmall"
row "32-bit, packed, every drawn set" "$smallEveryScale32" $smallBytes "$nsisSmall"
row "32-bit, packed, 1x pictures alone" "$smallFirstScale32" $smallBytes "$nsisSmall"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
bench64=$root/$(find "$build" -name bench_product.exe | head -n 1)
bench32=$root/$(find "$build32" -name bench_product.exe | head -n 1)
bare64=$root/$(find "$build" -name bare_dialog.exe | head -n 1)
bare32=$root/$(find "$build32" -name bare_dialog.exe | head -n 1)
prefix64=$work/prefix64
prefix32=$work/prefix32
wine64=$(bash tools/wine_prefix.sh "$prefix64")
wine32=$(bash tools/wine_prefix.sh --32 "$prefix32")
export wine64 wine32 bench64 bench32 bare64 bare32 prefix64 prefix32 runs realPacked64 realRaw64 realPacked32 \
    realRaw32 exe32=$root/$build32/TarnwickSetup.exe exe64=$root/$build/TarnwickSetup.exe
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e -o pipefail
    stop() {
        WINEPREFIX=$prefix64 /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        WINEPREFIX=$prefix32 /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    }
    trap stop EXIT
    run() { "$@" | tr -d "\r"; }
    echo
    echo "What the default installers are made of (bench_product size):"
    WINEPREFIX=$prefix64 run "$wine64" "$bench64" size "$exe32" "$bare32" "$exe64" "$bare64"
    echo
    echo "Realistic payload, 64-bit (bench_product unpack, medians of $runs runs after one warm-up):"
    WINEPREFIX=$prefix64 run "$wine64" "$bench64" unpack "$runs" "$realPacked64" "$realRaw64" | grep -v "^  unpack "
    echo
    echo "Realistic payload, 32-bit (the same, under the 32-bit Wine):"
    WINEPREFIX=$prefix32 run "$wine32" "$bench32" unpack "$runs" "$realPacked32" "$realRaw32" | grep -v "^  unpack "
'
echo
echo "A maker's release of the realistic payload beside makensis (tools/bench_release.sh):"
RUNS=$runs bash tools/bench_release.sh
echo
echo "Took $(( $(date +%s) - began )) s."
