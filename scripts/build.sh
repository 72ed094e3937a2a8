#!/usr/bin/env bash
# Configures and builds the program into build/ (extra arguments go to CMake's configure step). The
# configure step's report goes to build/configure.log, and to the terminal when it fails, so that a
# missing package is named. CMAKE_BUILD_PARALLEL_LEVEL, when set, says how many jobs to run.
set -euo pipefail
cd "$(dirname "$0")/.."
mkdir -p build
if ! cmake -S . -B build "$@" >build/configure.log 2>&1; then
  cat build/configure.log >&2
  echo "Configuring the build failed; its report is in build/configure.log." >&2
  exit 1
fi
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
