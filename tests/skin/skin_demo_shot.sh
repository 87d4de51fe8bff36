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
    shown=$3/.shown.png next=$3/.next.png
    # Polls the window (at most 20 s) until its picture passes the check
    # ("painted": more than one colour; "changed": not the picture before).
    await() {
        seen=
        for i in $(seq 1 200); do
            if import -window "$id" "$next" 2>/dev/null; then
                case $1 in
                    painted) [ "$(identify -format %k "$next")" -gt 1 ] && seen=1 ;;
                    changed) compare -metric AE "$shown" "$next" null: 2>/dev/null || seen=1 ;;
                esac
            fi
            [ -n "$seen" ] && break
            sleep 0.1
        done
        [ -n "$seen" ] || { echo "the demo window never showed: $2" >&2; /usr/lib/wine/wineserver64 -k; exit 1; }
        mv "$next" "$shown"
    }
    # One step of input, then the window as it shows that step.
    step() {
        what=$1
        shift
        xdotool "$@"
        await changed "$what"
    }
    await painted "its first paint"
    cp "$shown" "$3/skin_demo_opened.png"
    # The window sits at (100, 100): screen = client + 100.
    step "over the link: hand and status text" mousemove 175 127
    step "visited: purple from the next paint" click 1
    step "over the check box: its status text" mousemove 175 201
    step "the check box held" mousedown 1
    cp "$shown" "$3/skin_demo_check_pressed.png"
    step "unticked: the install button goes" mouseup 1
    cp "$shown" "$3/skin_demo_unticked.png"
    step "ticked again: it comes back" click 1
    step "away: the check box blanks the line" mousemove 300 300
    xdotool mousemove 425 328                       # over the install button: input keeps its order
    step "held: one pixel right and down" mousedown 1
    cp "$shown" "$3/skin_demo_pressed.png"
    step "let go" mouseup 1
    cp "$shown" "$3/skin_demo_released.png"
    rm -f "$shown" "$next"
    /usr/lib/wine/wineserver64 -k
' _ "$here/../../cmake" "$build" "$out" "$width"
echo "Screenshots in $out"
