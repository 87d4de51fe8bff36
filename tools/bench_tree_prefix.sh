#!/bin/bash
# Makes the Wine prefix that holds the benchmarks' large vendor tree, once:
# the tree program writes a .reg file and regedit imports it.
# usage: tools/bench_tree_prefix.sh PREFIX BENCH_DISCOVERY_EXE
set -e
prefix=$1
maker=$2
[ -f "$prefix/.bench-tree" ] && exit 0
wine=/usr/lib/wine/wine64
echo "Creating $prefix with the vendor tree (once)"
rm -rf "$prefix"
bash "$(dirname "$0")/wine_prefix.sh" "$prefix" >/dev/null
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
"$wine" "$maker" tree 'C:\bench.reg'
"$wine" regedit /S 'C:\bench.reg' </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver64 -w
touch "$prefix/.bench-tree"
