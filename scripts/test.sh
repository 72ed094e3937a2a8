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
# Where the command's time goes, step by step, on standard error.
mark=$SECONDS
took() { echo "-- $1: $((SECONDS - mark)) s ($release)" >&2; mark=$SECONDS; }
scripts/setup.sh build run test package windows
took "installing the packages"
# The Debian 13 root is made, and given the suite's packages, while this machine builds.
if [[ "$release" != trixie ]]; then
  mkdir -p build-trixie
  scripts/test-in-root.sh trixie prepare >build-trixie/prepare.log 2>&1 &
  preparing=$!
fi
# The packages the suite's own Debian roots download stay beside this release's for the next run.
export LEXENTA_DEBIAN_CACHE=${LEXENTA_DEBIAN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lexenta/$release/roots}
status=0
scripts/check-format.sh || status=1
# The tests' builds carry line tables only: a backtrace needs no more, and full debugging
# information costs a fifth of the compiler's time.
line_tables=("-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
scripts/build.sh -DLEXENTA_WERROR=ON -DLEXENTA_BUILD_TESTS=ON "${line_tables[@]}"
took "the program and its tests"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLEXENTA_BUILD_FUZZERS=ON -DLEXENTA_WERROR=ON "${line_tables[@]}" >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target lexenta_fuzzers
took "the fuzzers"

scripts/build-windows.sh -DLEXENTA_WERROR=ON
took "the Windows program and its tests"

CC=clang CXX=clang++ cmake -S . -B build-sanitize -DLEXENTA_SANITIZE=ON -DLEXENTA_WERROR=ON -DLEXENTA_BUILD_TESTS=ON "${line_tables[@]}" >/dev/null
cmake --build build-sanitize --parallel "$(nproc)" --target lexenta_unit_and_widget_tests
took "the sanitizer build"

ctest --test-dir build --output-on-failure --parallel "$(nproc)" || status=1
took "the main suite"
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --label-regex '^(unit|widget|dbus)$' || status=1
took "the sanitizer suite"
ctest --test-dir build-fuzz --output-on-failure --label-regex fuzz || status=1
took "the fuzzers' runs"
ctest --test-dir build-win32 --output-on-failure --parallel "$(nproc)" || status=1
took "the Windows suite"

if [[ "$release" != trixie ]]; then
  if wait "$preparing"; then
    took "waiting for the Debian 13 root, made meanwhile"
    scripts/test-in-root.sh trixie run || status=1
  else
    tail -n 25 build-trixie/prepare.log >&2
    echo "The Debian 13 root could not be made; its log is build-trixie/prepare.log." >&2
    status=1
  fi
fi
exit $status
