#!/bin/bash
# Benchmark of the finished installer under Wine. Each figure is printed
# beside a reference measured in the same run on the same machine, with the
# ratio (medians of several runs; single times on a shared machine mean
# little):
#   - start to ready (first complete paint) against a bare dialog of the same
#     template, on an empty vendor registry and on the discovery benchmark's
#     large vendor tree;
#   - at both widths, cold (the first start in a newly begun Wine session)
#     and warm: the start of an installer whose payload holds a plug-in
#     image and of the demo installer, against the bare dialog;
#   - install with the installer's own code against CopyFileA and against a
#     durable copy (CopyFileA, then FlushFileBuffers on each file), into a
#     new folder and over the same files, and the install driven in the
#     running installer;
#   - the executables' size and what it is made of;
#   - the installer's peak working set against the bare dialog's.
#   bash tools/bench_product.sh     # 7 runs each, 5 on the large tree
#   RUNS=9 TREE_RUNS=3 COLD_RUNS=5 BUILD=build/win64 BUILD32=build/win32 bash tools/bench_product.sh
#   STARTS_ONLY=1 bash tools/bench_product.sh   # the starts at both widths alone
set -e -o pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD:-build/win64}
build32=${BUILD32:-build/win32}
runs=${RUNS:-7}
treeRuns=${TREE_RUNS:-5}  # each start on the tree takes seconds
coldRuns=${COLD_RUNS:-5}  # each begins a Wine session
began=$(date +%s)

bash tools/install-deps.sh
bash tools/wine32.sh
# Both trees with the benchmark programs, which are built with the tests.
for pair in "$build:x86_64" "$build32:i686"; do
    dir=${pair%:*} width=${pair#*:}
    if [ ! -f "$dir/build.ninja" ] || ! grep -q '^build tests/bench/bench_product' "$dir/build.ninja"; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$width.cmake -DTARNWICK_TESTS=ON >/dev/null
    fi
done
cmake --build "$build" --target TarnwickSetup TarnwickSetupWidths bare_dialog bench_product bench_discovery >/dev/null
cmake --build "$build32" --target TarnwickSetup TarnwickSetupWidths bare_dialog bench_product >/dev/null
find_exe() { find "${2:-$build}" -name "$1" | head -n 1; }
bench=$root/$(find_exe bench_product.exe)
bare64=$root/$(find_exe bare_dialog.exe)
treeMaker=$root/$(find_exe bench_discovery.exe)
exe64=$root/$build/TarnwickSetup.exe
exe32=$root/$build32/TarnwickSetup.exe
plugin64=$root/$(find_exe TarnwickSetupWidths.exe)
plugin32=$root/$(find_exe TarnwickSetupWidths.exe "$build32")
bench32=$root/$(find_exe bench_product.exe "$build32")
bareTree32=$root/$(find_exe bare_dialog.exe "$build32")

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
plain32=$root/build/bench-product-prefix32  # the 32-bit Wine's, for the i686 starts

# A Wine session still running in a prefix belongs to someone else's run:
# wait for it to end rather than stop it.
for prefix in "$plain" "$tree" "$plain32"; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix "$server" -w
done
[ -n "$STARTS_ONLY" ] || bash tools/bench_tree_prefix.sh "$tree" "$treeMaker"
for prefix in "$plain" "$tree"; do
    [ -n "$STARTS_ONLY" ] && [ "$prefix" = "$tree" ] && continue
    if [ ! -f "$prefix/.bench-product" ]; then
        echo "Preparing the Wine prefix $prefix (once)"
        bash tools/wine_prefix.sh "$prefix" >/dev/null
        touch "$prefix/.bench-product"
    fi
done
wine32=$(bash tools/wine_prefix.sh --32 "$plain32")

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
[ -n "$STARTS_ONLY" ] || xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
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

# The start at both widths, cold and warm: the installer of plug-ins (no
# pause at the start of a paint cycle) and the demo installer (the pause)
# against the bare dialog. Cold: each program's first start in a Wine
# session begun for it (server started, wineboot run); warm: the three in
# turns in one running session. Each width in a prefix of its own.
starts=$(mktemp)
trap 'rm -f "$values" "$starts"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -e -o pipefail
    server=$1 coldRuns=$2 runs=$3 starts=$4
    shift 4
    width() {  # LABEL WINE PREFIX BENCH DEMO PLUGIN BARE
        local label=$1 wine=$2 prefix=$3 bench=$4 demo=$5 plugin=$6 bare=$7
        export WINEPREFIX=$prefix
        stop() { "$server" -k 2>/dev/null || true; "$server" -w 2>/dev/null || true; }
        trap stop EXIT
        begin() { stop; "$server" -p60 </dev/null >/dev/null 2>&1 || true; "$wine" wineboot </dev/null >/dev/null 2>&1; }
        run() { "$wine" "$bench" "$@" | tr -d "\r" | sed "s/^value /value $label /" | tee -a "$starts" | grep -v "^value "; }
        echo
        echo "== $label ($prefix)"
        for i in $(seq "$coldRuns"); do
            for kind in bare plugin demo; do
                begin
                case $kind in bare) exe=$bare ;; plugin) exe=$plugin ;; demo) exe=$demo ;; esac
                run first "$kind" "$exe"
            done
        done
        begin
        run warm "$runs" "$demo" "$plugin" "$bare"
        stop
        echo "value $label load $(cut -d" " -f1-3 /proc/loadavg | tr " " /)" >>"$starts"
    }
    width x86_64 /usr/lib/wine/wine64 "$1" "$2" "$3" "$4" "$5"
    shift 5
    width i686 "$@"
' _ "$server" "$coldRuns" "$runs" "$starts" \
    "$plain" "$bench" "$exe64" "$plugin64" "$bare64" \
    "$wine32" "$plain32" "$bench32" "$exe32" "$plugin32" "$bareTree32"

# Medians of the cold starts; the warm medians as bench_product gave them.
cold() { awk -v w="$1" -v k="first_$2_ms" '$1 == "value" && $2 == w && $3 == k { print $4 }' "$starts" | sort -n |
    awk '{ v[NR] = $1 } END { if (NR) printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
warm() { awk -v w="$1" -v k="warm_$2_ms" '$1 == "value" && $2 == w && $3 == k { print $4 }' "$starts"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo
echo "Start to ready at both widths (ms; cold: medians of $coldRuns first starts, each in a Wine session begun for it;"
echo "warm: medians of $runs starts in turns in one running session, after one warm-up turn)"
printf '  %-36s %12s %12s %12s %12s\n' "" "x86_64 cold" "x86_64 warm" "i686 cold" "i686 warm"
row() {  # LABEL KIND
    printf '  %-36s' "$1"
    for w in x86_64 i686; do printf ' %12s %12s' "$(cold $w "$2")" "$(warm $w "$2")"; done
    echo
}
ratioRow() {  # LABEL KIND
    printf '  %-36s' "$1"
    for w in x86_64 i686; do
        printf ' %12s %12s' "$(ratio "$(cold $w "$2")" "$(cold $w bare)")" "$(ratio "$(warm $w "$2")" "$(warm $w bare)")"
    done
    echo
}
row "bare dialog (visible)" bare
row "installer of plug-ins (painted)" plugin
ratioRow "  against the bare dialog" plugin
row "demo installer (painted; the pause)" demo
ratioRow "  against the bare dialog" demo
printf '  %-36s %25s %25s\n' "load average after the width's runs" \
    "$(awk '$1 == "value" && $2 == "x86_64" && $3 == "load" { print $4 }' "$starts")" \
    "$(awk '$1 == "value" && $2 == "i686" && $3 == "load" { print $4 }' "$starts")"
echo
echo "Took $(( $(date +%s) - began )) s."
