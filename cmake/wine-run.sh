#!/bin/bash
# Runs one Windows program under Wine in the build tree's own prefix: under
# the system's wine64, or with --32 under the private 32-bit Wine
# (tools/wine32.sh), for the i686 build.
# Usage: wine-run.sh [--32] [--again-if-silent] PREFIX PROGRAM [ARGS...]
# CTest uses it as the cross-compiling emulator, so each test executable goes
# through here. Wine's background processes must not hold CTest's output pipe,
# or every test waits seconds for them: they are started here with their
# standard streams on /dev/null and the lock's descriptor closed.
tools=$(cd "$(dirname "$0")/../tools" && pwd)
# --again-if-silent, for programs that always print (the tests, the settings
# check): now and then a Wine process ends at start, before it prints a
# line, with a failing status and not a word on either stream; such a run
# is made once more and written down in silent-starts.txt beside the prefix
# (tools/test.sh lists them). Any other failure stands.
width= again=
while :; do
    case $1 in
        --32) width=--32 ;;
        --again-if-silent) again=1 ;;
        *) break ;;
    esac
    shift
done
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer; no menu entries under $HOME. No debugger: it
# would wait for ever on a crashed program, holding CTest's output pipe, where
# the crash should end the test as a failure.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
# Under C Wine cannot create or open a file name outside ASCII; C.UTF-8
# can, and keeps the ANSI code page at 1252. A test of the user's language
# names its locale (one made in the build tree, found through LOCPATH):
# Wine takes the UI language from it.
if [ -n "$TARNWICK_WINE_LOCALE" ]; then
    export LOCPATH=$(dirname "$prefix")/locales LANG=$TARNWICK_WINE_LOCALE
fi
export LC_ALL=${TARNWICK_WINE_LOCALE:-C.UTF-8}
server=/usr/lib/wine/wineserver64
mkdir -p "$(dirname "$prefix")"
{ wine=$(
    flock 9
    wine=$(bash "$tools/wine_prefix.sh" $width "$prefix" </dev/null 9>&-) || exit 1
    # Exits at once with status 2 when a server already runs: then its
    # session is up too, and wineboot would only cost a quarter second.
    if "$server" -p60 </dev/null >/dev/null 2>&1 9>&-; then
        "$wine" wineboot </dev/null >/dev/null 2>&1 9>&-
    fi
    echo "$wine"
); } 9>"$prefix.lock"
[ -n "$wine" ] || { echo "wine-run.sh: could not make the Wine prefix $prefix" >&2; exit 1; }
[ -n "$again" ] || exec "$wine" "$@"
# Standard output still reaches the caller as it is written; standard error
# is given at the end.
trace=$(mktemp "$(dirname "$prefix")/wine-run.XXXXXX")
trap 'rm -f "$trace" "$trace.err"' EXIT
for run in 1 2; do
    "$wine" "$@" 2>"$trace.err" | tee "$trace"
    rc=${PIPESTATUS[0]}
    cat "$trace.err" >&2
    if [ "$rc" = 0 ] || [ -s "$trace" ] || [ -s "$trace.err" ] || [ $run = 2 ]; then
        exit "$rc"
    fi
    echo "$(date -u +%FT%TZ) status $rc, nothing printed, run again: $*" >>"$(dirname "$prefix")/silent-starts.txt"
done
