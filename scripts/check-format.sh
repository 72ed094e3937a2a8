#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ file of the project is not laid out as .clang-format
# says; `clang-format -i FILE` mends one. Part of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# A copy of the project without its repository (the test command's Debian 13 root has one) lists
# its files itself, leaving out the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
clang-format --style=file --dry-run -Werror "${files[@]}"
