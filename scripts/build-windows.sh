#!/usr/bin/env bash
# Builds the Windows program into build-win32/lexenta.exe (64-bit, statically linked: no DLLs beyond
# Windows' own), with its tests, cross-compiled with mingw-w64 (extra arguments go to CMake's
# configure step). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh windows
cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" "$@" >/dev/null
cmake --build build-win32 --parallel "$(nproc)"
