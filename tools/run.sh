#!/bin/bash
# Builds the installer and starts it under Wine. With no screen it runs in a
# virtual display, saves a screenshot of its window and closes it.
set -e
cd "$(dirname "$0")/.."
bash tools/build.sh
export WINEPREFIX=${WINEPREFIX:-$PWD/build/run-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C
exe=build/win64/TarnwickSetup.exe
if [ ! -d "$WINEPREFIX/drive_c" ]; then
    echo "Creating the Wine prefix $WINEPREFIX"
    /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi
# A Wine session left from a run without a display would keep the installer
# off the screen: start afresh.
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
/usr/lib/wine/wineserver64 -w
if [ -n "$DISPLAY" ]; then
    exec /usr/lib/wine/wine64 "$exe"
fi
shot=$PWD/build/screenshot.png
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    /usr/lib/wine/wine64 "$1" &
    for i in $(seq 1 300); do
        sleep 0.2
        id=$(xdotool search --name "^Tarnwick Plugins : Installation$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
    done
    sleep 1
    if [ -n "$id" ]; then
        import -window "$id" "$2" && echo "Screenshot of the installer window: $2"
    else
        echo "The installer window did not appear" >&2
    fi
    /usr/lib/wine/wineserver64 -k
' _ "$exe" "$shot"
