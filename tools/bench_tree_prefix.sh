#!/bin/bash
# Makes the Wine prefix that holds one of the benchmarks' vendor trees, once:
# the tree program writes a .reg file and regedit imports it. TREE is
# "tree" (the large vendor tree, the default) or "wide" (a vendor key with
# 20,000 subkeys).
# usage: tools/bench_tree_prefix.sh PREFIX BENCH_DISCOVERY_EXE [TREE]
set -e
prefix=$1
maker=$2
kind=${3:-tree}
[ -f "$prefix/.bench-$kind" ] && exit 0
wine=/usr/lib/wine/wine64
echo "Creating $prefix with the vendor tree (once)"
rm -rf "$prefix"
bash "$(dirname "$0")/wine_prefix.sh" "$prefix" >/dev/null
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
"$wine" "$maker" "$kind" 'C:\bench.reg'
"$wine" regedit /S 'C:\bench.reg' </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w
touch "$prefix/.bench-$kind"
