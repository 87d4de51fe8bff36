#!/bin/bash
# Times the complete folder discovery on a large vendor tree (about 11,000
# keys and 50,000 values under HKLM\software\adobe) against a plain walk of
# the same tree that opens each key once and reads each value once, and
# `reg query HKLM\software\adobe /s`, in a Wine prefix of its own. Then the
# installer's start, to its window, on a vendor key with 20,000 subkeys, in
# a second prefix and a virtual display. The benchmark program carries the
# installer's own manifest, so it runs under the same code page (UTF-8) and
# its walks take the installer's paths; it refuses to time under another.
#   bash tools/bench_discovery.sh            # 5 runs each, medians
#   RUNS=9 BUILD=build/win64 bash tools/bench_discovery.sh
#   SETUP=<an installer> BASELINE=<another> bash tools/bench_discovery.sh
#       starts these on the wide key instead of the build's TarnwickSetup.exe
#       (BASELINE side by side, for example one built from an older commit)
set -e
cd "$(dirname "$0")/.."
build=${BUILD:-build/win64}
runs=${RUNS:-5}
prefix=$PWD/build/bench-prefix
widePrefix=$PWD/build/bench-wide-prefix

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DTARNWICK_TESTS=ON >/dev/null
fi
cmake --build "$build" --target bench_discovery TarnwickSetup >/dev/null
exe=$(find "$build" -name bench_discovery.exe | head -n 1)
setup=$(realpath "${SETUP:-$build/TarnwickSetup.exe}")
baseline=${BASELINE:+$(realpath "$BASELINE")}

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
bash tools/bench_tree_prefix.sh "$prefix" "$exe"
bash tools/bench_tree_prefix.sh "$widePrefix" "$exe" wide
# One server for every run, so no run pays for its start.
"$server" -p60 </dev/null >/dev/null 2>&1 || true
"$wine" wineboot </dev/null >/dev/null 2>&1

milliseconds() { echo $(( $(date +%s%N) / 1000000 )); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# Wall time of one reg.exe run, output thrown away.
time_reg() {
    local start end
    start=$(milliseconds)
    "$wine" reg query "$1" /s </dev/null >/dev/null 2>&1 || true
    end=$(milliseconds)
    echo $((end - start))
}

echo "Discovery benchmark, commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown)," \
    "$(date -u '+%Y-%m-%d %H:%M UTC'); $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"
"$wine" reg query 'HKLM\software\adobe' /s </dev/null >/dev/null 2>&1 || true  # warms the server
# Discovery, the plain walk and reg query take turns, so a change in the
# machine's load falls on all alike.
results=$(mktemp)
for i in $(seq "$runs"); do
    "$wine" "$exe" run | tr -d '\r' | tee -a "$results"
    echo "reg_ms $(time_reg 'HKLM\software\adobe')" | tee -a "$results"
    echo "startup_ms $(time_reg 'HKLM\software\adobe\absent')" | tee -a "$results"
done
"$server" -k

# The starts on the wide key, the installer and the baseline taking turns,
# in a virtual display with a server of its own.
echo "Starts on a vendor key with 20,000 subkeys ($widePrefix)"
windows() { [ -z "$1" ] || echo "Z:$1" | tr / '\\'; }
WINEPREFIX=$widePrefix xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    wine=$1 server=$2 exe=$3 runs=$4 setup=$5 baseline=$6
    "$server" -p60 </dev/null >/dev/null 2>&1 || true
    "$wine" wineboot </dev/null >/dev/null 2>&1
    "$wine" "$exe" start "$setup" >/dev/null 2>&1 || true  # warms the server
    for i in $(seq "$runs"); do
        "$wine" "$exe" start "$setup" | tr -d "\r" | sed "s/^start_ms/wide_ms/"
        [ -z "$baseline" ] || "$wine" "$exe" start "$baseline" | tr -d "\r" | sed "s/^start_ms/wide_base_ms/"
    done
    "$server" -k' _ "$wine" "$server" "$exe" "$runs" "$(windows "$setup")" "$(windows "$baseline")" |
    tee -a "$results"

pick() { awk -v k="$1" '$1 == k { print $2 }' "$results" | median; }
discovery=$(pick discovery_ms) scanOnly=$(pick walk_ms) plain=$(pick plain_ms) readCost=$(pick read_us)
walk=$(pick reg_ms) startup=$(pick startup_ms) wide=$(pick wide_ms) wideBase=$(pick wide_base_ms)
codePage=$(pick code_page) runDiscovery=$(pick discovery_per_plain) runWalk=$(pick walk_per_plain)
rm -f "$results"
if [ "$codePage" != 65001 ]; then
    echo "bench_discovery ran under code page '${codePage}', not the installer's UTF-8 (65001): no figures" >&2
    exit 1
fi

awk -v n="$runs" -v d="$discovery" -v a="$scanOnly" -v p="$plain" -v r="$readCost" -v w="$walk" -v s="$startup" \
    -v wd="$wide" -v wb="$wideBase" -v setup="$setup" -v baseline="$baseline" -v cp="$codePage" -v rd="$runDiscovery" -v rw="$runWalk" \
    -v load="$(cut -d' ' -f1-3 /proc/loadavg)" 'BEGIN {
    printf "\nThe benchmark program ran with the installer'"'"'s manifest: active code page %s (UTF-8), as the installer\n", cp
    printf "Medians of %d runs on the same tree (load average %s at the end):\n", n, load
    printf "  complete discovery (in process)             %6d ms\n", d
    printf "    the adobe walk alone, every value read    %6d ms\n", a
    printf "  plain walk: each key opened once, each\n"
    printf "    value and subkey name read once           %6d ms\n", p
    printf "  one key open + read + close                 %6.1f us\n", r
    printf "  reg query HKLM\\software\\adobe /s             %6d ms\n", w
    printf "    of which reg.exe start-up alone           %6d ms\n", s
    printf "  discovery / plain walk                      %6.2f\n", d / p
    printf "  adobe walk alone / plain walk               %6.2f\n", a / p
    printf "  %-44s%6.2f %6.2f\n", "the same two, median of per-run ratios", rd, rw
    printf "  discovery / reg query                       %6.2f\n", d / w
    printf "  discovery / (reg query - start-up)          %6.2f\n", d / (w - s)
    printf "\nStart to window, vendor key with 20,000 subkeys (medians of %d runs):\n", n
    printf "  %-40s %8d ms\n", setup, wd
    if (baseline != "")
        printf "  %-40s %8d ms\n", baseline, wb
}'
