#!/bin/bash
# The damaged installers started at 192 DPI: a Wine prefix of that DPI
# (LogPixels) and a display of its own, in which damaged_picture_test runs
# its DamagedPicturesAt192Dpi cases.
# usage: damaged_picture_dpi_test.sh WORK_DIR TEST_EXE WINE_RUN [--32]
set -e -o pipefail
work=$1 test=$2 wine_run=$3
shift 3
width=("$@")
prefix=$work/prefix
mkdir -p "$work"
xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
    wine_run=$1 prefix=$2 test=$3
    shift 3
    "$wine_run" "$@" "$prefix" reg add "HKCU\\Control Panel\\Desktop" /v LogPixels /t REG_DWORD /d 192 /f \
        >/dev/null 2>&1
    rc=0
    "$wine_run" "$@" "$prefix" "$test" "--gtest_filter=DamagedPicturesAt192Dpi.*" || rc=$?
    WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    exit $rc' _ "$wine_run" "$prefix" "$test" "${width[@]}"
