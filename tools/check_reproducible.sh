#!/bin/bash
# Checks that the installer's bytes depend on its source and settings only:
# builds one commit twice, in two temporary folders of different paths, for
# both targets, and compares the executables. Exits non-zero on a difference,
# naming the bytes that differ.
#   bash tools/check_reproducible.sh                      # HEAD, default settings
#   COMMIT=v1.2 bash tools/check_reproducible.sh -DTARNWICK_VERSION=1.2.0
# Settings given as arguments go to both builds. Uncommitted changes are not
# part of a commit and so not built.
set -e -o pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
commit=${COMMIT:-HEAD}
git rev-parse --verify --quiet "$commit^{commit}" >/dev/null || { echo "no commit $commit" >&2; exit 2; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tarnwick-repro.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# Two source folders of different depth and length.
trees=("$scratch/a/src" "$scratch/second-tree/with/longer/path/source")

for tree in "${trees[@]}"; do
    mkdir -p "$tree"
    git archive "$commit" | tar -x -C "$tree"
    for target in i686 x86_64; do
        echo "Building $commit for $target in $tree"
        cmake -S "$tree" -B "$tree/build/$target" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/toolchain-$target.cmake" "$@" >/dev/null
        cmake --build "$tree/build/$target" --target TarnwickSetup >/dev/null
    done
done

# The settings checks that cmake/wine-run.sh ran again.
find "$scratch" -name silent-starts.txt -exec cat {} + | sed 's/^/run again: /'

status=0
for target in i686 x86_64; do
    name=$(cat "${trees[0]}/build/$target/installer-name.txt")
    one=${trees[0]}/build/$target/$name
    two=${trees[1]}/build/$target/$name
    if cmp -s "$one" "$two"; then
        echo "$target: identical, $(stat -c %s "$one") bytes, sha256 $(sha256sum "$one" | cut -c1-64)"
    else
        status=1
        echo "$target: the two builds differ ($(stat -c %s "$one") and $(stat -c %s "$two") bytes)"
        echo "  differing bytes (offset, octal values), first 20 of $(cmp -l "$one" "$two" 2>/dev/null | wc -l):"
        cmp -l "$one" "$two" 2>/dev/null | head -n 20 | sed 's/^/    /' || true
    fi
    # Neither build folder may show in the executable.
    for tree in "${trees[@]}"; do
        exe=$tree/build/$target/$name
        if grep -qaF "$scratch" "$exe"; then
            status=1
            echo "$target: $exe holds the build folder's path"
        fi
    done
done
exit $status
