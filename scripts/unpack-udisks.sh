#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fetches Debian's udisks2 and udev with the libraries they need beyond
# Rivo's own packages, and unpacks them (without installing them: no
# service of the machine's is started or replaced) into FOLDER, where the
# test against the real udisksd runs them on a private bus in a private
# mount namespace.
#
#     scripts/unpack-udisks.sh FOLDER
set -euo pipefail
folder=$1
packages=(
  udisks2 udev libudisks2-0 libsystemd-shared libudev1
  libblockdev2 libblockdev-utils2 libblockdev-loop2 libblockdev-fs2 libblockdev-part2 libblockdev-swap2
  libblockdev-crypto2 libblockdev-part-err2 libatasmart4 libparted2 libparted-fs-resize0 libvolume-key1 libgpgme11
)
[ -x "$folder/usr/libexec/udisks2/udisksd" ] && [ -x "$folder/bin/udevadm" ] && exit 0
debs=$(mktemp -d)
trap 'rm -rf "$debs"' EXIT
chmod 755 "$debs"
(cd "$debs" && apt-get -o DPkg::Lock::Timeout=600 download -qq "${packages[@]}")
mkdir -p "$folder"
for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$folder"; done
echo "udisks2 and udev unpacked in $folder"
