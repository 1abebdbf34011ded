#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs COMMAND beside the real udisksd and udevd (Debian's, unpacked by
# scripts/unpack-udisks.sh into UDISKS_ROOT) on a private system bus in a
# private mount namespace, and exits with its status. COMMAND finds the bus
# in DBUS_SYSTEM_BUS_ADDRESS (DBUS_SESSION_BUS_ADDRESS names the same one)
# and RIVO_PRIVATE_UDISKS=1 in its environment. Exits with 77 (skipped),
# saying why, where the machine cannot run them: not root, no mount
# namespace, no free loop device, nothing unpacked.
#
#     with_real_udisks.sh UDISKS_ROOT COMMAND [ARG...]
set -euo pipefail
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" != --inside ]; then
  root=$(realpath -m "$1")
  [ "$(id -u)" -eq 0 ] || skip "needs root, for a private mount namespace and loop devices"
  [ -x "$root/usr/libexec/udisks2/udisksd" ] && [ -x "$root/bin/udevadm" ] ||
    skip "udisks2 and udev are not unpacked in $root (scripts/unpack-udisks.sh $root)"
  [ -c /dev/loop-control ] || skip "no loop devices (/dev/loop-control)"
  losetup -f >/dev/null 2>&1 || skip "no free loop device (losetup -f)"
  command -v dbus-daemon >/dev/null || skip "no dbus-daemon"
  unshare -m true 2>/dev/null || skip "no private mount namespace (unshare -m)"
  exec timeout 140 unshare -m bash "$0" --inside "$@"
fi
shift
root=$(realpath -m "$1")
shift

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  umount -l /dev "$tmp/dev" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Nothing made here reaches the machine: /run (udev's database, the bus),
# /media (the mount points) and /dev (udev's links and modes) are the
# namespace's own, the rules and helpers udev runs are the unpacked ones.
mount --make-rprivate /
mount -t tmpfs tmpfs /run
mount -t tmpfs tmpfs /media
mkdir -p "$tmp/dev" /run/udev
mount -t tmpfs tmpfs "$tmp/dev"
cp -a /dev/null /dev/zero /dev/full /dev/random /dev/urandom /dev/loop-control /dev/loop[0-9]* "$tmp/dev/"
# The views of disc images are FUSE mounts.
[ -c /dev/fuse ] && cp -a /dev/fuse "$tmp/dev/"
mount --bind "$tmp/dev" /dev
mount --bind "$root/lib/udev" /usr/lib/udev
libs="$root/lib/x86_64-linux-gnu:$root/usr/lib/x86_64-linux-gnu:$root/usr/lib/x86_64-linux-gnu/systemd"

cat >"$tmp/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig><type>system</type><listen>unix:path=$tmp/bus</listen><auth>EXTERNAL</auth>
<policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/><allow user="*"/></policy></busconfig>
CONF
dbus-daemon --nofork --nopidfile --config-file="$tmp/bus.conf" 2>"$tmp/bus.log" & pids+=($!)
for _ in $(seq 100); do [ -S "$tmp/bus" ] && break; sleep 0.05; done
[ -S "$tmp/bus" ] || fail "the bus did not start"
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$tmp/bus" DBUS_SESSION_BUS_ADDRESS="unix:path=$tmp/bus"

# udevd runs as the multi-call udevadm under its own name.
ln -s "$root/bin/udevadm" "$tmp/systemd-udevd"
LD_LIBRARY_PATH=$libs "$tmp/systemd-udevd" >"$tmp/udevd.log" 2>&1 & pids+=($!)
sleep 0.3
LD_LIBRARY_PATH=$libs "$root/bin/udevadm" trigger --action=add --sysname-match='loop*'
LD_LIBRARY_PATH=$libs "$root/bin/udevadm" settle -t 10 || true
LD_LIBRARY_PATH=$libs "$root/usr/libexec/udisks2/udisksd" >"$tmp/udisksd.log" 2>&1 & pids+=($!)
owned() {
  local reply
  reply=$(timeout 2 dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.UDisks2 2>/dev/null) || return 1
  [[ $reply == *"boolean true"* ]]
}
for _ in $(seq 600); do owned && break; sleep 0.05; done
owned || { cat "$tmp/udisksd.log"; fail "udisksd did not start"; }

status=0
RIVO_PRIVATE_UDISKS=1 "$@" || status=$?
# What the daemon said, for a command that failed.
if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
  echo "--- udisksd:"; cat "$tmp/udisksd.log"
fi
exit "$status"
