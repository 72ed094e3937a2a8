#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of the project is not laid out as .clang-format
# says; `clang-format -i FILE` mends one. Part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --style=file --dry-run -Werror "${files[@]}"
