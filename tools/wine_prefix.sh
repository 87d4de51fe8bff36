#!/bin/bash
# Makes a Wine prefix for the project's own runs, once: for the 64-bit twin
# (the system's wine64) or, with --32, for the 32-bit product too (the
# private 32-bit Wine of tools/wine32.sh, which gives the prefix syswow64).
# usage: wine_prefix.sh [--32] PREFIX
# Prints the program that starts Windows programs in that prefix.
set -e
here=$(cd "$(dirname "$0")" && pwd)
wine=/usr/lib/wine/wine64
if [ "$1" = --32 ]; then
    wine=$("$here/wine32.sh" wine)
    shift
fi
prefix=$1
# winemenubuilder would write menu entries under $HOME.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" LC_ALL=C
if [ ! -f "$prefix/.tarnwick-prefix" ]; then
    mkdir -p "$prefix"
    "$wine" wineboot -i </dev/null >/dev/null 2>&1
    # Without a window manager destroying a visible window costs 2 s unless
    # Wine manages no windows itself.
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
    /usr/lib/wine/wineserver64 -w
    [ "$wine" = /usr/lib/wine/wine64 ] || "$here/wine32.sh" prefix "$prefix"
    # Wine links the user's Desktop, Documents, Downloads and the like to
    # $HOME: whatever a run installs there would land in the home folder.
    find "$prefix/drive_c/users" -type l | while read -r link; do
        rm "$link"
        mkdir -p "$link"
    done
    touch "$prefix/.tarnwick-prefix"
fi
echo "$wine"
