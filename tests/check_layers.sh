#!/usr/bin/env bash
# Fails when a layer includes a header from a layer above it.
src=${1:?source dir}
status=0
check() { # layer, forbidden...
  local layer=$1; shift
  for up in "$@"; do
    if grep -rnE "#include \"$up/" "$src/$layer" 2>/dev/null; then
      echo "layering: $layer must not include $up/"; status=1
    fi
  done
}
check system framework editor help accessories app
check framework editor help accessories app
check editor help accessories app
check help editor accessories app
check accessories editor help app
exit $status
