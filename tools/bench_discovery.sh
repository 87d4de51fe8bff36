#!/bin/bash
# Times the complete folder discovery on a large vendor tree (about 11,000
# keys and 50,000 values under HKLM\software\adobe) and, on the same tree,
# `reg query HKLM\software\adobe /s`, in a Wine prefix of its own.
#   bash tools/bench_discovery.sh            # 5 runs each, medians
#   RUNS=9 BUILD=build/win64 bash tools/bench_discovery.sh
set -e
cd "$(dirname "$0")/.."
build=${BUILD:-build/win64}
runs=${RUNS:-5}
prefix=$PWD/build/bench-prefix

if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DTARNWICK_TESTS=ON >/dev/null
fi
cmake --build "$build" --target bench_discovery >/dev/null
exe=$(find "$build" -name bench_discovery.exe | head -n 1)

export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
bash tools/bench_tree_prefix.sh "$prefix" "$exe"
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

"$wine" reg query 'HKLM\software\adobe' /s </dev/null >/dev/null 2>&1 || true  # warms the server
# Discovery and reg query take turns, so a change in the machine's load
# falls on both alike.
results=$(mktemp)
for i in $(seq "$runs"); do
    "$wine" "$exe" run | tr -d '\r' | tee -a "$results"
    echo "reg_ms $(time_reg 'HKLM\software\adobe')" | tee -a "$results"
    echo "startup_ms $(time_reg 'HKLM\software\adobe\absent')" | tee -a "$results"
done
"$server" -k
pick() { awk -v k="$1" '$1 == k { print $2 }' "$results" | median; }
discovery=$(pick discovery_ms) scanOnly=$(pick walk_ms) readCost=$(pick read_us)
walk=$(pick reg_ms) startup=$(pick startup_ms)
rm -f "$results"

awk -v n="$runs" -v d="$discovery" -v a="$scanOnly" -v r="$readCost" -v w="$walk" -v s="$startup" 'BEGIN {
    printf "\nMedians of %d runs on the same tree:\n", n
    printf "  complete discovery (in process)             %6d ms\n", d
    printf "    the adobe walk alone, nothing proposed    %6d ms\n", a
    printf "    one key open + read + close               %6.1f us\n", r
    printf "  reg query HKLM\\software\\adobe /s             %6d ms\n", w
    printf "    of which reg.exe start-up alone           %6d ms\n", s
    printf "  discovery / reg query                       %6.2f\n", d / w
    printf "  discovery / (reg query - start-up)          %6.2f\n", d / (w - s)
}'
