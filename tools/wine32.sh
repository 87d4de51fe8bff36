#!/bin/bash
# The 32-bit Wine that runs the product (an i686 program) on this 64-bit-only
# kernel: Debian's i386 wine32 and its libraries unpacked into a private root,
# its loader run by qemu-i386 (user-mode emulation) from bookworm-backports,
# beside the system's wine64, which starts it. Nothing under /usr changes and
# dpkg learns of no foreign architecture: the packages are fetched with a
# private apt configuration and unpacked with dpkg-deb.
#
#   wine32.sh          makes the root when missing or stale; prints nothing
#   wine32.sh wine     the same, then prints the program that starts Windows
#                      programs of both widths (the root's wine64)
#   wine32.sh root     the same, then prints the root folder
#   wine32.sh prefix P completes the new prefix P, made by the root's wine64
#                      wineboot, for 32-bit programs
#
# The root lives outside the build tree so that fresh clones on this machine
# reuse it: $TARNWICK_WINE32_ROOT, by default /var/cache/tarnwick-wine32.
set -e
root=${TARNWICK_WINE32_ROOT:-/var/cache/tarnwick-wine32}
wine_version=$(dpkg-query -W -f='${Version}' wine64)
# Raise layout when the way the root is made changes: roots made before are
# made again.
layout=3
stamp="$wine_version layout $layout"

# The i386 X libraries and others that Wine loads at run time; wine32 and
# libwine do not depend on them.
runtime_libs="libxrender1 libxrandr2 libxi6 libxcursor1 libxcomposite1 libxinerama1
              libxfixes3 libxxf86vm1 libxext6 libx11-6 libgnutls30 libdbus-1-3
              libfreetype6 libfontconfig1"

make_root() {
    echo "Making the 32-bit Wine root $root (Wine $wine_version)" >&2
    local work=$root.work
    rm -rf "$root" "$work"
    mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/none" "$root"
    : >"$work/status"
    # The mirrors are the system's own; backports is their bookworm's sibling.
    local main
    main=$(apt-get indextargets --format '$(SITE) $(RELEASE)' | awk '$2 == "bookworm" { print $1; exit }')
    [ -n "$main" ] || { echo "no bookworm source in the apt configuration" >&2; exit 1; }
    apt-get indextargets --format 'deb $(SITE) $(RELEASE) main' | sort -u >"$work/sources.list"
    echo "deb $main bookworm-backports main" >>"$work/sources.list"

    apt_private() {  # ARCH apt-get-ARGS...
        local arch=$1
        shift
        apt-get -q -o Debug::NoLocking=1 -o APT::Sandbox::User=root \
            -o APT::Architecture="$arch" -o APT::Architectures::="$arch" \
            -o Dir::State::Lists="$work/lists" -o Dir::State::status="$work/status" \
            -o Dir::Cache="$work/cache" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
            -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts="$work/none" \
            -o Dir::Etc::Preferences="$work/none" -o Dir::Etc::PreferencesParts="$work/none" \
            -o APT::Install-Recommends=false "$@"
    }
    # qemu-user 7.2 of bookworm ignores the fixed-address reservations of
    # Wine's loader (a minute of retries per process); backports' has the fix.
    apt_private amd64 update >/dev/null
    (cd "$work" && apt_private amd64 download -t bookworm-backports qemu-user >/dev/null)
    local qemu_deb=$(ls "$work"/qemu-user_*.deb)
    mkdir -p "$work/qemu"
    dpkg-deb -x "$qemu_deb" "$work/qemu"
    # Everything i386 that wine32 needs, as on an empty machine: the full
    # dependency closure, downloaded only.
    apt_private i386 update >/dev/null
    apt_private i386 install -y --download-only \
        "wine32=$wine_version" "libwine=$wine_version" libz-mingw-w64 $runtime_libs >/dev/null
    for deb in "$work"/cache/archives/*.deb; do
        dpkg-deb -x "$deb" "$root"
    done
    mkdir -p "$root/usr/bin"
    cp "$work/qemu/usr/bin/qemu-i386" "$root/usr/bin/qemu-i386"

    local lib=$root/usr/lib/wine
    # wine64 looks for the 32-bit loader as `wine` beside its own binary and
    # the 32-bit loader finds wine64 beside itself: pair them in the root.
    mv "$lib/wine" "$lib/wine.i386"
    cp /usr/lib/wine/wine64 "$lib/wine64"
    cat >"$lib/wine" <<EOF
#!/bin/sh
# The i386 Wine loader, run by qemu with the root's own libraries.
export WINELOADERNOEXEC=1
# The debugger cannot attach under qemu and would wait for ever: a 32-bit
# program that crashes ends instead.
export WINEDLLOVERRIDES="\${WINEDLLOVERRIDES:+\$WINEDLLOVERRIDES;}winedbg.exe=d"
exec "$root/usr/bin/qemu-i386" -L "$root" -0 "$lib/wine" "$lib/wine.i386" "\$@"
EOF
    chmod +x "$lib/wine"
    mkdir -p "$root/usr/lib/x86_64-linux-gnu"
    ln -sfn /usr/lib/x86_64-linux-gnu/wine "$root/usr/lib/x86_64-linux-gnu/wine"
    # The root's own library cache: without it the i386 loader takes the
    # host's /lib32 glibc and finds no FreeType.
    mkdir -p "$root/etc"
    echo 'include /etc/ld.so.conf.d/*.conf' >"$root/etc/ld.so.conf"
    ldconfig -r "$root"
    # zlib1.dll as libwine's install script makes it: the mingw build marked
    # as a Wine builtin.
    local zlib=$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll
    cp "$root/usr/i686-w64-mingw32/lib/zlib1.dll" "$zlib"
    printf 'Wine builtin DLL' | dd of="$zlib" bs=1 seek=64 conv=notrunc status=none
    rm -rf "$work"
    echo "$stamp" >"$root/.tarnwick-ready"
}

(
    flock 9
    if [ "$(cat "$root/.tarnwick-ready" 2>/dev/null)" != "$stamp" ]; then
        make_root
    fi
) 9>"$root.lock"

case "$1" in
    wine) echo "$root/usr/lib/wine/wine64" ;;
    root) echo "$root" ;;
    prefix)
        wow=$2/drive_c/windows/syswow64
        [ -f "$wow/kernel32.dll" ] || { echo "$2: no 32-bit system folder (syswow64)" >&2; exit 1; }
        # wineboot leaves zlib1.dll out of syswow64, and the 32-bit side does
        # not find it elsewhere: user32 would not load.
        cp "$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll" "$wow/zlib1.dll"
        ;;
    "") ;;
    *) echo "usage: wine32.sh [wine|root|prefix PREFIX]" >&2; exit 2 ;;
esac
