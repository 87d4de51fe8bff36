#!/bin/bash
# The screen at each DPI: for each case a Wine prefix of its own DPI
# (LogPixels) and a display of its own, in which dpi_screen_check starts the
# installer and checks it at the scale the case names; at 96 DPI the window
# is then told that its DPI became 192. The last case starts an installer of
# the 1x and 2x sets alone, which draws at 125 % from its 2x set made smaller.
# usage: dpi_screen_test.sh WORK_DIR CHECK_EXE TWO_SETS_EXE WINE_RUN [--32]
set -e -o pipefail
work=$1 check=$2 two_sets=$3 wine_run=$4
shift 4
width=("$@")
prefix=$work/prefix
mkdir -p "$work"
failed=0
# DPI, the scale drawn at in percent, the scale after a DPI change (- none),
# and the installer when it is not the product.
for case in "96 100 200" "120 125" "144 150" "192 200" "120 125 - $two_sets"; do
    set -- $case
    echo "== $1 DPI"
    xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
        wine_run=$1 prefix=$2 check=$3 width=$4 dpi=$5
        shift 4
        "$wine_run" $width "$prefix" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD \
            /d "$dpi" /f >/dev/null 2>&1
        rc=0
        "$wine_run" $width "$prefix" "$check" "$@" || rc=$?
        WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        exit $rc' _ "$wine_run" "$prefix" "$check" "${width[*]}" "$@" || failed=1
done
exit $failed
