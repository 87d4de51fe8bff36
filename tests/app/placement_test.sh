#!/bin/bash
# The window's place at high DPI on small screens: each case in a display of
# its own size (Xvfb) and a Wine prefix of its own whose DPI is set, since the
# dialog template grows with the DPI and the display size is fixed when the
# prefix's server starts.
# usage: placement_test.sh WORK_DIR CHECK_EXE WINE_RUN [--32]
set -e -o pipefail
work=$1 check=$2 wine_run=$3
shift 3
width=("$@")
prefix=$work/prefix
mkdir -p "$work"
failed=0
# DPI, screen, and the background's size at the scale it is drawn at: the
# DPI's own, or, where the window would not fit the screen at it, the
# largest carried scale at which it does (125 % at 144 DPI on 640 x 480,
# 200 % at 240 DPI on 1024 x 768).
for case in "120 640x480 625 365" "144 640x480 625 365" "192 1024x768 1000 584" "240 1024x768 1000 584"; do
    set -- $case
    dpi=$1 size=$2 background="$3 $4"
    echo "== $dpi DPI on $size"
    xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
        wine_run=$1 prefix=$2 check=$3 dpi=$4 background=$5
        shift 5
        "$wine_run" "$@" "$prefix" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f \
            >/dev/null 2>&1
        rc=0
        "$wine_run" "$@" "$prefix" "$check" "$dpi" $background || rc=$?
        WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        exit $rc' _ "$wine_run" "$prefix" "$check" "$dpi" "$background" "${width[@]}" || failed=1
done
exit $failed
