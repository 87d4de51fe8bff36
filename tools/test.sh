#!/bin/bash
# Builds both targets and runs every test under wine64, in one virtual X
# display for the whole run.
set -e
cd "$(dirname "$0")/.."
bash tools/build.sh
export WINEPREFIX=$PWD/build/win64/wineprefix
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    ctest --test-dir build/win64 -j2 --output-on-failure
    rc=$?
    /usr/lib/wine/wineserver64 -k 2>/dev/null
    exit $rc'
