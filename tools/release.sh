#!/bin/bash
# A maker's one command: builds the installer to release, and nothing else
# (no tests), from the maker's settings file and the settings on its command
# line, which override the file's; when a signing key is set, the build signs
# the installer and this script verifies the signature.
#
# usage: bash tools/release.sh [--64] [--ca ISSUER.pem] [--out DIR] [SETTINGS.cmake] [-DTARNWICK_...=value ...]
#   SETTINGS.cmake  the maker's settings, set() lines (examples/brackenfold/release.cmake);
#                   relative paths in it are taken from its folder
#   --64   build the 64-bit twin as well (DIR/win64)
#   --ca   the authority that issued the signing certificate, to verify
#          against (without it: the system's authorities)
#   --out  the release folders' parent (default build/release)
#
# The installer is DIR/win32/<TARNWICK_OUTPUT_NAME>.exe, the only installer
# there. With TARNWICK_DOWNLOAD_URL, and an installer that takes the command
# line, DIR/winget/manifests/... holds its winget manifests (one set for
# both widths). Only the settings given count: each run starts from the defaults.
# The folders keep CMake's cache and the objects between runs, so a run
# redoes only what its settings change; DIR/kit holds the installer's code,
# built once for every release of this source.
set -e -o pipefail
here=$PWD
cd "$(dirname "$0")/.."
widths=(i686)
ca=
out=build/release
settings_file=
settings=()
absolute() { case $1 in /*) echo "$1" ;; *) echo "$here/$1" ;; esac; }
while [ $# -gt 0 ]; do
    case $1 in
    --64) widths=(i686 x86_64) ;;
    --ca) ca=$(absolute "$2"); shift ;;
    --out) out=$(absolute "$2"); shift ;;
    -D*) settings+=("$1") ;;
    -*) echo "release.sh: unknown option '$1'" >&2; exit 2 ;;
    *)
        [ -z "$settings_file" ] || { echo "release.sh: one settings file, not '$settings_file' and '$1'" >&2; exit 2; }
        settings_file=$(absolute "$1")
        ;;
    esac
    shift
done
bash tools/install-deps.sh
began=$(date +%s.%N)
mkdir -p "$out"
# The last release goes first: a failed run leaves none to ship.
for width in win32 win64; do
    [ -d "$out/$width" ] && find "$out/$width" -maxdepth 1 -name '*.exe' -delete
done
rm -rf "$out/winget"
# The first CMake error of a log, on one line.
first_error() {
    awk '/^CMake Error/ { on = 1; next } on && /^(Call Stack|-- Configuring incomplete|CMake (Error|Warning))/ { exit } on' |
        tr -s ' \n' '  ' | sed 's/^ *//; s/ *$//'
    echo
}
# Each CMake warning of a log, on a line of its own.
warnings() {
    awk '/^CMake Warning/ { on = 1; text = "warning:"; next }
         on && /^(Call Stack|CMake |-- )/ { print text; on = 0 }
         on { $1 = $1; if ($0 != "") text = text " " $0 }
         END { if (on) print text }'
}
# The installers' architectures, as winget names them; the installers
# built, ARCH=FILE; whether all of them take the command line.
arches=(x86)
[ ${#widths[@]} = 2 ] && arches=(x86 x64)
installers=()
deployable=1
# The settings file as CMake's initial cache, its paths made whole.
initial=()
if [ -n "$settings_file" ]; then
    log=$(cmake -DSETTINGS="$settings_file" -DOUTPUT="$out/settings.cmake" -P cmake/read_settings.cmake 2>&1) ||
        { first_error <<<"$log" >&2; exit 1; }
    initial=(-C "$out/settings.cmake")
fi
for arch in "${widths[@]}"; do
    width=win32 machine=x86
    [ "$arch" = x86_64 ] && width=win64 machine=x64
    dir=$out/$width
    # The kit: the installer's code of this source, built once and again
    # only when the source changes, and the settings check with its warm
    # Wine prefix. A release folder links that code with the maker's
    # texts and resources.
    kit=$out/kit/$width
    mkdir -p "$kit"
    if [ ! -f "$kit/build.ninja" ]; then
        cmake -S . -B "$kit" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake -DTARNWICK_TESTS=OFF \
            >"$out/kit/configure-$width.log" 2>&1 || { first_error <"$out/kit/configure-$width.log" >&2; exit 1; }
    fi
    cmake --build "$kit" --target tarnwick_installer_core >"$out/kit/build-$width.log" 2>&1 ||
        { grep -v '^\[' "$out/kit/build-$width.log" >&2; exit 1; }
    mkdir -p "$dir"
    # The last run's settings go (-U); its compiler checks and objects stay.
    cmake -S . -B "$dir" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake -U 'TARNWICK_*' \
        "${initial[@]}" -DTARNWICK_TESTS=OFF -DTARNWICK_PREBUILT_CORE="$kit/installer_core.o" \
        -DTARNWICK_CHECK_DIR="$out/kit/settings-check" "${settings[@]}" >"$dir/configure.log" 2>&1 ||
        { first_error <"$dir/configure.log" >&2; exit 1; }
    warnings <"$dir/configure.log" >&2
    # The manifests' facts are checked before anything is built.
    facts=$dir/TarnwickSetup_deployment.txt
    if [ "$arch" = "${widths[0]}" ] && grep -q '^download=.' "$facts"; then
        python3 tools/winget_manifest.py "$facts" "${arches[@]}"
    fi
    signing=no
    grep -q '^TARNWICK_SIGN_PKCS12:[A-Z]*=.' "$dir/CMakeCache.txt" && signing=yes
    name=$(cat "$dir/installer-name.txt")
    exe=$dir/$name
    cmake --build "$dir" --target TarnwickSetup >"$dir/build.log" 2>&1 ||
        { grep -v '^\[' "$dir/build.log" >&2; rm -f "$exe"; exit 1; }
    if [ $signing = yes ]; then
        verified=$(osslsigncode verify -in "$exe" ${ca:+-CAfile "$ca"} 2>&1) || {
            rm -f "$exe"
            reason=$(grep -m1 -iE "error|fail|unable|invalid|expired" <<<"$verified" || head -n1 <<<"$verified")
            echo "release.sh: the signature of $exe does not verify, and the installer is removed: $reason" >&2
            exit 1
        }
        grep -m1 "Subject:" <<<"$verified" | sed 's/^\s*/signer: /'
        echo "$exe: signed, the signature verifies"
    else
        echo "$exe: not signed (no TARNWICK_SIGN_PKCS12)"
    fi
    sha256sum "$exe"
    installers+=("$machine=$exe")
    grep -qx 1 "$dir/TarnwickSetup_deployable.txt" || deployable=0
done
# The winget manifests, of the installers as released: signed and verified.
if ! grep -q '^download=.' "$out/win32/TarnwickSetup_deployment.txt"; then
    echo "winget: no manifest, TARNWICK_DOWNLOAD_URL (the address the installer is downloaded from) is empty"
elif [ $deployable = 0 ]; then
    echo "winget: no manifest, the installer takes no command line (its payload holds no plug-in image;" \
        "TARNWICK_COMMAND_LINE=ON makes it take one)"
else
    manifests=$(python3 tools/winget_manifest.py "$out/win32/TarnwickSetup_deployment.txt" "${installers[@]}" \
        --out "$out/winget")
    echo "winget: $manifests"
fi
echo "Took $(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $began }") s."
