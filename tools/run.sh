#!/bin/bash
# Builds the installer, and nothing else, and starts it under Wine: the
# product, 32-bit, under the private 32-bit Wine of tools/wine32.sh; with
# --64 the 64-bit twin.
# With no screen it runs in a virtual display, saves a screenshot of its
# window and closes it.
set -e
cd "$(dirname "$0")/.."
dir=build/win32 arch=i686
if [ "$1" = --64 ]; then
    dir=build/win64 arch=x86_64
fi
# The installer alone: a tree that tools/build.sh made keeps its tests.
bash tools/install-deps.sh
[ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake >/dev/null
cmake --build "$dir" --target TarnwickSetup
exe=$dir/$(cat $dir/installer-name.txt)
export WINEPREFIX=${WINEPREFIX:-$PWD/build/run-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C.UTF-8
# One prefix for both widths: made by the 32-bit Wine, it has syswow64.
[ -f "$WINEPREFIX/.tarnwick-prefix" ] || echo "Making the Wine prefix $WINEPREFIX"
wine=$(bash tools/wine_prefix.sh --32 "$WINEPREFIX")
# A Wine session left from a run without a display would keep the installer
# off the screen: start afresh.
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
/usr/lib/wine/wineserver64 -w
if [ -n "$DISPLAY" ]; then
    exec "$wine" "$exe"
fi
shot=$PWD/build/screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1" "$2" &
    for i in $(seq 1 900); do
        sleep 0.2
        id=$(for w in $(xdotool search --name "Tarnwick Plugins" 2>/dev/null); do [ "$(xdotool getwindowgeometry "$w" | sed -n "s/.*Geometry: \\([0-9]*\\)x.*/\\1/p")" -ge 500 ] 2>/dev/null && echo "$w"; done | head -n 1)
        [ -n "$id" ] && break
    done
    sleep 1
    if [ -n "$id" ]; then
        import -window "$id" "$3" && echo "Screenshot of the installer window: $3"
    else
        echo "The installer window did not appear" >&2
    fi
    /usr/lib/wine/wineserver64 -k
' _ "$wine" "$exe" "$shot"
