#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Rivo needs (those that are missing), then
# configures Rivo in build/ and builds the targets named (everything when
# none is named). Safe to run again. RIVO_WERROR=ON in the environment (as
# CI sets it) makes every compiler warning an error.
#
#     scripts/setup.sh [TARGET...]
#
# Installing needs root: run as root, or as a user who may use sudo. Anyone
# else is told the apt-get line to have run, and the script exits with 2.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n gettext
  libcdio-dev libsystemd-dev nettle-dev libdiscid-dev libexpat1-dev fuse3 libfuse3-dev
  libgtest-dev libgmock-dev libbenchmark-dev genisoimage valgrind
  wine wine64 gcc-mingw-w64-x86-64
  xorriso xvfb xauth xdotool x11-utils openbox fonts-liberation locales
  dbus python3-dbusmock dunst desktop-file-utils libglib2.0-bin shared-mime-info
  at-spi2-core python3-pyatspi orca
  appstream man-db dpkg-dev file lintian e2fsprogs reuse
  clang-14 libclang-rt-14-dev
  hyperfine strace
  sshfs openssh-sftp-server
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Rivo needs Debian packages that are not installed, and installing them needs root." >&2
      echo "Have this run as root, then run $0 again:" >&2
      echo "" >&2
      echo "    apt-get install -y ${missing[*]}" >&2
      exit 2
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  # Another install that holds the package manager's lock is waited for
  # (up to ten minutes) rather than failing at once.
  lock=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y -qq "${missing[@]}"
fi

# Debian's udisks2 and udev, unpacked beside the build (never installed: no
# service of the machine's is touched) for the test against the real
# udisksd; without them that test is skipped.
if command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null; then
  scripts/unpack-udisks.sh build/udisks-root >/dev/null ||
    echo "udisks2 could not be unpacked: the test against the real udisksd will be skipped" >&2
fi

cmake -S . -B build -G Ninja -DRIVO_BUILD_BENCHMARKS=ON -DRIVO_WERROR="${RIVO_WERROR:-OFF}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build --target "$@"
else
  cmake --build build
fi
