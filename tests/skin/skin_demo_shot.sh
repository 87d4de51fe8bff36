#!/bin/bash
# Starts the skin demo in a virtual display, works it with real input and
# saves screenshots of its window: as opened, and later with the link
# visited, the check box stepped and the install button held down.
# Usage: skin_demo_shot.sh BUILD_DIR OUTPUT_DIR
set -e
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$build/wineprefix
width=
grep -q '^CMAKE_TOOLCHAIN_FILE.*i686' "$build/CMakeCache.txt" 2>/dev/null && width=--32
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    "$1/wine-run.sh" $4 "$WINEPREFIX" "$2/tests/skin/skin_demo.exe" &
    for i in $(seq 1 100); do
        sleep 0.2
        id=$(xdotool search --name "^Tarnwick skin demo$" 2>/dev/null | head -n 1)
        [ -n "$id" ] && break
    done
    [ -n "$id" ] || { echo "the demo window did not appear" >&2; /usr/lib/wine/wineserver64 -k; exit 1; }
    sleep 1
    import -window "$id" "$3/skin_demo_opened.png"
    # The window sits at (100, 100): screen = client + 100.
    xdotool mousemove 175 127; sleep 0.3            # over the link: hand and status text
    xdotool click 1; sleep 0.5                      # visited: purple from the next paint
    xdotool mousemove 175 201; sleep 0.3            # over the check box
    xdotool mousedown 1; sleep 0.3
    import -window "$id" "$3/skin_demo_check_pressed.png"
    xdotool mouseup 1; sleep 0.3                    # unticked: the install button goes
    import -window "$id" "$3/skin_demo_unticked.png"
    xdotool click 1; sleep 0.3                      # ticked again: it comes back
    xdotool mousemove 300 300; sleep 0.3            # away: the check box blanks the line
    xdotool mousemove 425 328; sleep 0.3            # over the install button
    xdotool mousedown 1; sleep 0.3                  # held: one pixel right and down
    import -window "$id" "$3/skin_demo_pressed.png"
    xdotool mouseup 1; sleep 0.5
    import -window "$id" "$3/skin_demo_released.png"
    /usr/lib/wine/wineserver64 -k
' _ "$here/../../cmake" "$build" "$out" "$width"
echo "Screenshots in $out"
