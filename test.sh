#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Ends with ctest's summary line over both.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tools/deps.sh"
xot_deps
werror=OFF
[ "${CI:-}" = true ] && werror=ON
jobs=$(nproc)

build() { # dir, extra cmake args...
  local dir=$1; shift
  echo "== building $dir =="
  cmake -S "$here" -B "$dir" -G Ninja -DXOT_WERROR=$werror "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The sanitizer build skips the benchmarks: they are not tests and would double its time.
build "$here/build-test"
build "$here/build-asan" -DXOT_SANITIZE=ON -DXOT_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

passed=0 failed=0 skipped=0 status=0
run() { # name, build dir
  local log="$2/ctest.log"
  echo "== tests: $1 =="
  ctest --test-dir "$2" -j "$jobs" --output-on-failure 2>&1 | tee "$log" || true
  local line total bad
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -1)
  if [ -z "$line" ]; then
    echo "test.sh: ctest gave no summary for the $1 build" >&2
    status=1
    return
  fi
  bad=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$line")
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  [ "$bad" = 0 ] || status=1
  # ctest counts a skipped test as passed; say how many there were.
  skipped=$((skipped + $(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)))
  failed=$((failed + bad))
  passed=$((passed + total - bad))
}

ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run "sanitizer build" "$here/build-asan"
run "normal build" "$here/build-test"

total=$((passed + failed))
percent=100
[ "$total" -gt 0 ] && percent=$((passed * 100 / total))
[ "$total" -gt 0 ] || status=1
echo "== both builds =="
echo "$percent% tests passed, $failed tests failed out of $total ($skipped of them skipped)"
exit $status
