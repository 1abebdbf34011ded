#!/usr/bin/env bash
# Installs the Debian packages Rivo needs (those that are missing), then
# configures and builds it in build/. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libcdio-dev libiso9660-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xorriso xvfb xauth xdotool fonts-liberation locales
  dbus python3-dbusmock desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DRIVO_BUILD_BENCHMARKS=ON >/dev/null
cmake --build build
