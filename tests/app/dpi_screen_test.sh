#!/bin/bash
# The screen at each DPI: for each case a Wine prefix of its own DPI
# (LogPixels) and a display of its own, in which dpi_screen_check starts the
# installer and checks it at the scale the case names; at 192 DPI the window
# is then told that its DPI became 96, and at 96 that it became 192, and
# each is told its own DPI again. A native start leaves its folder chooser's
# and cursor's figures in the work folder, for the case that changes to its
# DPI after it. The last case starts an installer of the 1x and 2x sets
# alone, which draws at 125 % from its 2x set made smaller.
# usage: dpi_screen_test.sh WORK_DIR CHECK_EXE TWO_SETS_EXE WINE_RUN [--32]
set -e -o pipefail
work=$1 check=$2 two_sets=$3 wine_run=$4
shift 4
width=("$@")
prefix=$work/prefix
mkdir -p "$work"
rm -f "$work"/native-*.txt
failed=0
# DPI, the scale drawn at in percent, the scale after a DPI change (- none),
# and the installer when it is not the product.
for case in "192 200 100" "96 100 200" "120 125" "144 150" "240 250" "120 125 - $two_sets"; do
    set -- $case
    echo "== $1 DPI"
    xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
        wine_run=$1 prefix=$2 check=$3 width=$4 work=$5 dpi=$6
        shift 5
        "$wine_run" $width "$prefix" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD \
            /d "$dpi" /f >/dev/null 2>&1
        rc=0
        "$wine_run" $width "$prefix" "$check" "$work" "$@" || rc=$?
        WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
        exit $rc' _ "$wine_run" "$prefix" "$check" "${width[*]}" "$work" "$@" || failed=1
done
exit $failed
