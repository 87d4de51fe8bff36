#!/bin/bash
# A maker's one command: builds the installer to release, and nothing else
# (no tests), with the maker's settings; when a signing key is set, the
# build signs it and this script verifies the signature.
#
# usage: bash tools/release.sh [--64] [--ca ISSUER.pem] -DTARNWICK_...=... ...
#   --64   build the 64-bit twin as well (build/release/win64)
#   --ca   the authority that issued the signing certificate, to verify
#          against (without it: the system's authorities)
#
# The installer is build/release/win32/<TARNWICK_OUTPUT_NAME>.exe. Only the
# settings given count: each run starts from the defaults (the objects of
# the last run are reused).
set -e -o pipefail
cd "$(dirname "$0")/.."
widths=(i686)
ca=
settings=()
while [ $# -gt 0 ]; do
    case $1 in
    --64) widths=(i686 x86_64) ;;
    --ca) ca=$2; shift ;;
    -D*) settings+=("$1") ;;
    *) echo "release.sh: unknown argument '$1' (settings are given as -DNAME=value)" >&2; exit 2 ;;
    esac
    shift
done
bash tools/install-deps.sh
began=$(date +%s)
signing=no
for s in "${settings[@]}"; do
    case $s in -DTARNWICK_SIGN_PKCS12=?*) signing=yes ;; esac
done
for arch in "${widths[@]}"; do
    dir=build/release/win32
    [ "$arch" = x86_64 ] && dir=build/release/win64
    mkdir -p "$dir"
    rm -f "$dir/CMakeCache.txt"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$arch.cmake -DTARNWICK_TESTS=OFF \
        "${settings[@]}" >"$dir/configure.log" 2>&1 ||
        { sed -n '/CMake Error/,$p' "$dir/configure.log" >&2; exit 1; }
    cmake --build "$dir" --target TarnwickSetup
    exe=$dir/$(cat "$dir/installer-name.txt")
    if [ $signing = yes ]; then
        verified=$(osslsigncode verify -in "$exe" ${ca:+-CAfile "$ca"} 2>&1) ||
            { echo "$verified" >&2; echo "release.sh: the signature of $exe does not verify" >&2; exit 1; }
        grep -m1 "Subject:" <<<"$verified" | sed 's/^\s*/signer: /'
        echo "$exe: signed, the signature verifies"
    else
        echo "$exe: not signed (no TARNWICK_SIGN_PKCS12)"
    fi
    sha256sum "$exe"
done
echo "Took $(( $(date +%s) - began )) s."
