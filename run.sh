#!/usr/bin/env bash
# Builds the editor (if needed) and runs it with the given arguments.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/tools/deps.sh"
xot_deps
cmake -S "$here" -B "$here/build" -G Ninja -DXOT_TESTS=OFF -DXOT_BENCH=OFF >/dev/null
cmake --build "$here/build" --target xotedit >/dev/null
exec "$here/build/src/app/xotedit" "$@"
