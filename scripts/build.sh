#!/usr/bin/env bash
# Configures and builds the program into build/ (extra arguments go to CMake's configure step).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build "$@" >/dev/null
cmake --build build --parallel "$(nproc)"
