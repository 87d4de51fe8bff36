#!/bin/bash
# Builds both targets and runs both test suites, each in a virtual X display
# and a Wine prefix of its build tree's own: the x86_64 suite under wine64,
# then the i686 suite (the 32-bit product and test programs) under the
# private 32-bit Wine of tools/wine32.sh. Fails when either suite fails.
set -e
cd "$(dirname "$0")/.."
bash tools/build.sh
bash tools/wine32.sh
suite() {  # BUILD_DIR [CTEST_OPTIONS...]
    local began=$(date +%s) rc=0 dir=$1
    shift
    echo "== Tests of $dir"
    WINEPREFIX=$PWD/$dir/wineprefix xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        dir=$1
        shift
        ctest --test-dir "$dir" -j2 --output-on-failure "$@"
        rc=$?
        /usr/lib/wine/wineserver64 -k 2>/dev/null
        exit $rc' _ "$dir" "$@" || rc=$?
    echo "== $dir: $(( $(date +%s) - began )) s, $([ $rc = 0 ] && echo passed || echo FAILED)"
    return $rc
}
rc=0
# A Wine test process now and then ends at start, before it prints a line:
# under qemu (seen once in about 800 test runs), and once under wine64 on a
# heavily loaded machine. A test that fails gets one more run; a real fault
# fails both.
suite build/win64 --repeat until-pass:2 || rc=1
suite build/win32 --repeat until-pass:2 || rc=1
exit $rc
