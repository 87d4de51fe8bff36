#!/bin/bash
# Builds both targets with their tests: build/win32 (the product, 32-bit)
# and build/win64 (the same source, 64-bit: the twin).
set -e
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686.cmake -DTARNWICK_TESTS=ON "$@" >/dev/null
cmake --build build/win32
cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-x86_64.cmake -DTARNWICK_TESTS=ON "$@" >/dev/null
cmake --build build/win64
