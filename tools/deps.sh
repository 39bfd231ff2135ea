# Sourced by run.sh and test.sh: installs the Debian packages the build needs when run as
# root, and otherwise prints the exact line that would.
xot_packages="g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev libutf8proc-dev clang-format"
xot_missing() {
  local missing=""
  for p in $xot_packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
  done
  echo "$missing"
}
xot_deps() {
  local missing
  missing=$(xot_missing)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >&2 && apt-get install -y -qq $missing >&2 || return 1
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y$missing" >&2
    return 1
  fi
}
