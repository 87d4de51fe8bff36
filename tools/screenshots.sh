#!/bin/bash
# Takes the documents' pictures of the installer: the screen as it starts, and
# the finished screen after a click on Install; then the screen at 100 % and
# at 200 %. Runs the 64-bit build in a
# prefix of its own, in a virtual display, with one image editor registered
# so that the folder chooser has a folder to offer.
# usage: tools/screenshots.sh [OUTPUT_DIR [LOCALE]]   (default: docs/)
# With a LOCALE (ja_JP, ru_RU, ...) the installer runs in that user
# language (a locale made in build/win64/locales), and the pictures are
# choosing-LOCALE.png and finished-LOCALE.png.
set -e
cd "$(dirname "$0")/.."
out=${1:-docs}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export WINEPREFIX=$PWD/build/screenshot-prefix
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
suffix=
if [ -n "$2" ]; then
    export LOCPATH=$PWD/build/win64/locales
    [ -d "$LOCPATH/$2.UTF-8" ] || localedef -i "$2" -f UTF-8 "$LOCPATH/$2.UTF-8"
    export LC_ALL=$2.UTF-8 LANG=$2.UTF-8
    suffix=-$2
fi
wine=/usr/lib/wine/wine64
bash tools/wine_prefix.sh "$WINEPREFIX" >/dev/null
editor="$WINEPREFIX/drive_c/Program Files/Image Editor/Plug-ins"
mkdir -p "$editor"
rm -rf "$editor/Tarnwick"
$wine reg add 'HKCU\Software\Tarnwick\Demo Editor' /v PluginPath /d 'C:\Program Files\Image Editor\Plug-ins' /f >/dev/null 2>&1
/usr/lib/wine/wineserver64 -k 2>/dev/null || true
/usr/lib/wine/wineserver64 -w
# The window is found by its title, in the user's language: every
# language's holds the maker's name and "Plugins".
xvfb-run -a -s "-screen 0 800x600x24" bash -c '
    wine=/usr/lib/wine/wine64
    $wine build/win64/TarnwickSetup.exe &
    for i in $(seq 1 300); do
        sleep 0.2
        id=$(for w in $(xdotool search --name "Tarnwick Plugins" 2>/dev/null); do [ "$(xdotool getwindowgeometry "$w" | sed -n "s/.*Geometry: \\([0-9]*\\)x.*/\\1/p")" -ge 500 ] 2>/dev/null && echo "$w"; done | head -n 1)
        [ -n "$id" ] && break
    done
    [ -n "$id" ] || { echo "The installer window did not appear" >&2; exit 1; }
    sleep 1
    xdotool mousemove --window "$id" 400 281
    sleep 0.5
    import -window "$id" "$1/choosing$2.png"
    xdotool click 1
    sleep 2
    xdotool mousemove --window "$id" 462 281
    sleep 0.5
    import -window "$id" "$1/finished$2.png"
    xdotool click 1
    sleep 1
    /usr/lib/wine/wineserver64 -k
' _ "$out" "$suffix"

# The screen at 100 % and 200 %: the same installer in prefixes of 96 and
# 192 DPI (LogPixels), each in a display large enough for it.
[ -z "$2" ] && for dpi in 96 192; do
    percent=$((dpi * 100 / 96))
    export WINEPREFIX=$PWD/build/screenshot-prefix-$dpi
    bash tools/wine_prefix.sh "$WINEPREFIX" >/dev/null
    $wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d $dpi /f >/dev/null 2>&1
    /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    /usr/lib/wine/wineserver64 -w
    xvfb-run -a -s "-screen 0 1600x1200x24" bash -c '
        /usr/lib/wine/wine64 build/win64/TarnwickSetup.exe &
        for i in $(seq 1 300); do
            sleep 0.2
            id=$(for w in $(xdotool search --name "Tarnwick Plugins" 2>/dev/null); do [ "$(xdotool getwindowgeometry "$w" | sed -n "s/.*Geometry: \\([0-9]*\\)x.*/\\1/p")" -ge 500 ] 2>/dev/null && echo "$w"; done | head -n 1)
            [ -n "$id" ] && break
        done
        [ -n "$id" ] || { echo "The installer window did not appear" >&2; exit 1; }
        sleep 1.5
        import -window "$id" "$1"
        /usr/lib/wine/wineserver64 -k
    ' _ "$out/scale-$percent.png"
done
echo "Screenshots: $out/choosing$suffix.png $out/finished$suffix.png"
[ -n "$2" ] || echo "Screenshots: $out/scale-100.png $out/scale-200.png"
