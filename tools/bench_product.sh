#!/bin/bash
# Benchmark of the finished installer under Wine. Each figure is printed
# beside a reference measured in the same run on the same machine, with the
# ratio (medians of several runs; single times on a shared machine mean
# little):
#   - start to ready (first complete paint) against a bare dialog of the same
#     template, on an empty vendor registry and on the discovery benchmark's
#     large vendor tree;
#   - install with the installer's own code against CopyFileA and against a
#     durable copy (CopyFileA, then FlushFileBuffers on each file), into a
#     new folder and over the same files, and the install driven in the
#     running installer;
#   - the executables' size and what it is made of;
#   - the installer's peak working set against the bare dialog's.
#   bash tools/bench_product.sh     # 7 runs each, 5 on the large tree
#   RUNS=9 TREE_RUNS=3 BUILD=build/win64 BUILD32=build/win32 bash tools/bench_product.sh
set -e -o pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD:-build/win64}
build32=${BUILD32:-build/win32}
runs=${RUNS:-7}
treeRuns=${TREE_RUNS:-5}  # each start on the tree takes seconds
began=$(date +%s)

bash tools/install-deps.sh
if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DTARNWICK_TESTS=ON >/dev/null
fi
cmake --build "$build" --target TarnwickSetup bare_dialog bench_product bench_discovery >/dev/null
if [ ! -f "$build32/build.ninja" ]; then
    cmake -S . -B "$build32" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686.cmake >/dev/null
fi
cmake --build "$build32" --target TarnwickSetup >/dev/null
find_exe() { find "$build" -name "$1" | head -n 1; }
bench=$root/$(find_exe bench_product.exe)
bare64=$root/$(find_exe bare_dialog.exe)
treeMaker=$root/$(find_exe bench_discovery.exe)
exe64=$root/$build/TarnwickSetup.exe
exe32=$root/$build32/TarnwickSetup.exe

# The bare dialog as a 32-bit program too, built like the installer, as the
# reference for the 32-bit code's size.
bare32=$root/build/bench-bare32/bare_dialog.exe
mkdir -p "$(dirname "$bare32")"
i686-w64-mingw32-windres -I resources resources/main_dialog.rc -O coff -o "$bare32.res.o"
i686-w64-mingw32-g++-posix -std=c++17 -Os -DNDEBUG -DWIN32_LEAN_AND_MEAN -D_WIN32_WINNT=0x0601 -DWINVER=0x0601 \
    -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables -fno-unwind-tables -ffunction-sections -mwindows \
    -static -static-libgcc -static-libstdc++ -s -Wl,--gc-sections \
    tests/bench/bare_dialog.cpp "$bare32.res.o" -o "$bare32"

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
plain=$root/build/bench-product-prefix
tree=$root/build/bench-prefix  # the discovery benchmark's, with its vendor tree

# A Wine session still running in a prefix belongs to someone else's run:
# wait for it to end rather than stop it.
for prefix in "$plain" "$tree"; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix "$server" -w
done
bash tools/bench_tree_prefix.sh "$tree" "$treeMaker"
for prefix in "$plain" "$tree"; do
    if [ ! -f "$prefix/.bench-product" ]; then
        echo "Preparing the Wine prefix $prefix (once)"
        bash tools/wine_prefix.sh "$prefix" >/dev/null
        touch "$prefix/.bench-product"
    fi
done

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD 2>/dev/null || commit="$commit + uncommitted changes"
echo "Tarnwick installer benchmark, commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "Medians of $runs runs ($treeRuns on the large tree), each after one warm-up run"
echo "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg), $("$wine" --version 2>/dev/null), Xvfb 1280x1024x24"
echo "Runs $exe64 (the 64-bit twin, under wine64); sizes also of $exe32"

values=$(mktemp)
trap 'rm -f "$values"' EXIT
# One virtual display for the whole run; in each prefix one Wine server for
# every run, started first so that no run pays for it.
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e -o pipefail
    wine=$1 server=$2 bench=$3 runs=$4 treeRuns=$5 plain=$6 tree=$7 values=$8
    shift 8
    # The session of the prefix in use ends with the run, also a failed one.
    stop() { "$server" -k 2>/dev/null || true; }
    trap stop EXIT
    session() {
        export WINEPREFIX=$1
        "$server" -p60 </dev/null >/dev/null 2>&1 || true
        "$wine" wineboot </dev/null >/dev/null 2>&1
    }
    run() { "$wine" "$bench" "$@" | tr -d "\r" | tee -a "$values" | grep -v "^value "; }

    session "$plain"
    run size "$@"
    echo
    echo "Empty vendor registry ($plain):"
    run product "$runs" "empty registry"
    stop

    ready=$(awk "\$1 == \"value\" && \$2 == \"ready_ms\" { print \$3 }" "$values")
    session "$tree"
    echo
    echo "Large vendor tree, 11,111 keys and 50,000 values under HKLM\\software\\adobe ($tree):"
    run start "$treeRuns" "large vendor tree" "empty registry" "$ready"
    stop
' _ "$wine" "$server" "$bench" "$runs" "$treeRuns" "$plain" "$tree" "$values" "$exe32" "$bare32" "$exe64" "$bare64"
echo
echo "Took $(( $(date +%s) - began )) s."
