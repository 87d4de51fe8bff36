#!/bin/bash
# Builds both targets and runs both test suites, each in a virtual X display
# and a Wine prefix of its build tree's own: the x86_64 suite under wine64,
# then the i686 suite (the 32-bit product and test programs) under the
# private 32-bit Wine of tools/wine32.sh. Fails when either suite fails.
set -e
cd "$(dirname "$0")/.."
# Runs made again (below) are counted from this run's build on.
find build -name silent-starts.txt -delete 2>/dev/null || true
bash tools/build.sh
bash tools/wine32.sh
suite() {  # BUILD_DIR
    local began=$(date +%s) rc=0 dir=$1
    echo "== Tests of $dir"
    WINEPREFIX=$PWD/$dir/wineprefix xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        ctest --test-dir "$1" -j2 --output-on-failure --timeout 1200
        rc=$?
        /usr/lib/wine/wineserver64 -k 2>/dev/null
        exit $rc' _ "$dir" || rc=$?
    echo "== $dir: $(( $(date +%s) - began )) s, $([ $rc = 0 ] && echo passed || echo FAILED)"
    # The runs cmake/wine-run.sh made once more, because the first ended at
    # start without a word.
    local again=$(find "$dir" -name silent-starts.txt -exec cat {} +)
    echo "== $dir: $(printf '%s' "$again" | grep -c .) Wine processes ended silently at start and were run again"
    [ -z "$again" ] || printf '%s\n' "$again" | sed 's/^/   /'
    # A test program runs all its cases as one CTest test: the cases it
    # skipped are in its output.
    local skipped=$(grep -a -h -o -E '^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)' "$dir/Testing/Temporary/LastTest.log" |
        sed 's/^\[  SKIPPED \] //; s/ (.*//' | sort -u)
    echo "== $dir: $(printf '%s' "$skipped" | grep -c .) test cases skipped"
    [ -z "$skipped" ] || printf '%s\n' "$skipped" | sed 's/^/   /'
    return $rc
}
rc=0
# --timeout: a test that hangs (a program it started still holding its
# output) fails after 20 minutes instead of holding the run; the longest
# test takes about two.
suite build/win64 || rc=1
suite build/win32 || rc=1
exit $rc
