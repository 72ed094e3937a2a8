#!/usr/bin/env bash
# Installs what is missing, checks that the C++ files are laid out as .clang-format says, builds
# everything with warnings as errors, and runs the whole test suite: unit, widget, X11 and end-to-end
# tests, the Debian package and its install on a clean Debian root, the unit and widget tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzers for a bounded time, and the
# Windows program cross-compiled with its tests, run under wine64. All of it on this machine's
# release first, then again in a clean Debian 13 root (scripts/test-in-root.sh) unless this machine
# is Debian 13 itself.
set -euo pipefail
cd "$(dirname "$0")/.."
release=$(. /etc/os-release && echo "$VERSION_CODENAME")
scripts/setup.sh build run test package windows
# The packages the suite's own Debian roots download stay beside this release's for the next run.
export LEXENTA_DEBIAN_CACHE=${LEXENTA_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lexenta/$release/roots}
status=0
scripts/check-format.sh || status=1
scripts/build.sh -DLEXENTA_WERROR=ON -DLEXENTA_BUILD_TESTS=ON

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLEXENTA_BUILD_FUZZERS=ON -DLEXENTA_WERROR=ON >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target lexenta_fuzzers

scripts/build-windows.sh -DLEXENTA_WERROR=ON

CC=clang CXX=clang++ cmake -S . -B build-sanitize -DLEXENTA_SANITIZE=ON -DLEXENTA_WERROR=ON -DLEXENTA_BUILD_TESTS=ON >/dev/null
cmake --build build-sanitize --parallel "$(nproc)" --target lexenta_unit_and_widget_tests

ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --label-regex '^(unit|widget|dbus)$' || status=1
ctest --test-dir build-fuzz --output-on-failure --label-regex fuzz || status=1
ctest --test-dir build-win32 --output-on-failure --parallel "$(nproc)" || status=1

if [[ "$release" != trixie ]]; then
  scripts/test-in-root.sh trixie || status=1
fi
exit $status
