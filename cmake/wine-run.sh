#!/bin/bash
# Runs one Windows program under wine64 in the build tree's own prefix.
# Usage: wine-run.sh PREFIX PROGRAM [ARGS...]
# CTest uses it as the cross-compiling emulator, so each test executable goes
# through here. Wine's background processes must not hold CTest's output pipe,
# or every test waits seconds for them: they are started here with their
# standard streams on /dev/null and the lock's descriptor closed.
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver64
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/.tarnwick-ready" ]; then
        "$wine" wineboot -i </dev/null >/dev/null 2>&1 9>&-
        # Without a window manager destroying a visible window costs 2 s
        # unless Wine manages no windows itself.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            </dev/null >/dev/null 2>&1 9>&-
        "$server" -w </dev/null >/dev/null 2>&1 9>&-
        touch "$prefix/.tarnwick-ready"
    fi
    # Exits at once with status 2 when a server already runs.
    "$server" -p60 </dev/null >/dev/null 2>&1 9>&-
    "$wine" wineboot </dev/null >/dev/null 2>&1 9>&-
) 9>"$prefix.lock"
exec "$wine" "$@"
