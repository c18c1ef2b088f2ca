#!/usr/bin/env bash
# Shared set-up of ./play and ./check: installs the Debian packages the build
# needs (when run as root), then configures and builds one build folder.
# Usage: scripts/setup.sh packages        -- install what is missing
#        scripts/setup.sh build DIR [cmake options...]

set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(cmake ninja-build g++ clang pkg-config libgtest-dev libgmock-dev
          libbenchmark-dev libsdl2-dev libjpeg-dev libopenmpt-dev libclang-rt-dev
          zlib1g-dev clang-format clang-tidy git)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir"
  # Editors find the compile commands of the normal build at the top.
  if [ "$dir" = build ] && [ -f build/compile_commands.json ]; then
    ln -sf build/compile_commands.json compile_commands.json
  fi
}

case "${1:-}" in
  packages) install_packages ;;
  build) shift; build "$@" ;;
  *) echo "usage: $0 packages | build DIR [cmake options...]" >&2; exit 2 ;;
esac
