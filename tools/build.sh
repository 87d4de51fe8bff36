#!/bin/bash
# Builds both targets: build/win32 (the product) and build/win64 (the same
# source with the tests, which run here under wine64).
set -e
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686.cmake "$@" >/dev/null
cmake --build build/win32
cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DTARNWICK_TESTS=ON "$@" >/dev/null
cmake --build build/win64
