#!/usr/bin/env bash
# Every C and C++ source of the tree is formatted as the root .clang-format says.
# Usage: check_format.sh CLANG_FORMAT ROOT
set -uo pipefail
format=$1
root=$2
cd "$root" || exit 1
status=0
while IFS= read -r -d '' f; do
  if ! "$format" --dry-run -Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f (run: clang-format -i $f)"
    status=1
  fi
done < <(find src tests tools bench -name '*.cpp' -o -name '*.h' -o -name '*.c' | tr '\n' '\0')
exit $status
