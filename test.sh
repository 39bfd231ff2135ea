#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tools/deps.sh"
xot_deps
werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs=$(nproc)

build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja -DXOT_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build "$here/build-test"
build "$here/build-asan" -DXOT_SANITIZE=ON -DXOT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

status=0
echo "== sanitizer build =="
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$here/build-asan" -j "$jobs" --output-on-failure || status=1
echo "== normal build =="
ctest --test-dir "$here/build-test" -j "$jobs" --output-on-failure || status=1
exit $status
