#!/usr/bin/env bash
# Builds the editor (if needed) and runs it with the given arguments.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tools/deps.sh"
xot_deps
log="$here/build/run-build.log"
mkdir -p "$here/build"
# The build's output would scroll away under the full-screen editor: keep it in a log and
# show it only when the build fails.
if ! { cmake -S "$here" -B "$here/build" -G Ninja -DXOT_TESTS=OFF -DXOT_BENCH=OFF &&
       cmake --build "$here/build" -j "$(nproc)" --target xotedit; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "run.sh: the build failed (log: $log)" >&2
  exit 1
fi
exec "$here/build/src/app/xotedit" "$@"
