#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real udisksd and udevd (Debian's, unpacked by scripts/unpack-udisks.sh
# into UDISKS_ROOT) on a private system bus in a private mount namespace:
# `rivo E` with an ISO image as drive E's medium has it loop-mounted and
# starts its program from the mount point; the loop device stays while the
# image is mounted, a second start uses it again, and it goes with the
# unmount. Exits with 77 (skipped), saying why, where the machine cannot run
# them: not root, no mount namespace, no loop devices, nothing unpacked.
#
#     real_udisks_test.sh RIVO RECORDER XORRISO UDISKS_ROOT
set -euo pipefail
rivo=$1 recorder=$2 xorriso=$3 root=$(realpath -m "$4")
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "${1:-}" != --inside ]; then
  [ "$(id -u)" -eq 0 ] || skip "needs root, for a private mount namespace and loop devices"
  [ -x "$root/usr/libexec/udisks2/udisksd" ] && [ -x "$root/bin/udevadm" ] ||
    skip "udisks2 and udev are not unpacked in $root (scripts/unpack-udisks.sh $root)"
  [ -c /dev/loop-control ] || skip "no loop devices (/dev/loop-control)"
  command -v dbus-daemon >/dev/null || skip "no dbus-daemon"
  /usr/bin/python3 -c 'import dbusmock' 2>/dev/null || skip "no python3-dbusmock"
  unshare -m true 2>/dev/null || skip "no private mount namespace (unshare -m)"
  exec timeout 120 unshare -m bash "$0" --inside "$@"
fi
shift
rivo=$1 recorder=$2 xorriso=$3 root=$(realpath -m "$4")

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

# The session's notification service (python3-dbusmock's), to hear of failures.
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$tmp/notifications.log" >/dev/null 2>&1 & pids+=($!)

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

mkdir -p "$tmp/disc" "$tmp/wine/dosdevices" "$tmp/start" "$tmp/home"
printf '1234567890' >"$tmp/disc/RUN.TXT"
"$xorriso" -as mkisofs -quiet -V REALDISC -o "$tmp/game.iso" "$tmp/disc" 2>/dev/null
ln -s "$tmp/game.iso" "$tmp/wine/dosdevices/e::"
export WINEPREFIX="$tmp/wine" HOME="$tmp/home" RIVO_HOME="$tmp/start" QT_QPA_PLATFORM=offscreen
identity=$("$rivo" --identify E)
[ "$identity" = '0,"REALDISC"," 10"' ] || fail "--identify printed $identity"
{
  printf '0,0,"Audio CD","","","","D:\\",""\r\n'
  for _ in 2 3 4 5 6 7 8 9; do printf '0,0,"","","","","",""\r\n'; done
  printf '0,0,"Real","%s D:\\RUN.TXT","","D:\\",%s\r\n' "$recorder" "${identity#*,}"
} >"$tmp/start/RIVO.DAT"

loops() { losetup -j "$tmp/game.iso" | cut -d: -f1; }

# A kernel without iso9660 refuses the mount: what can be seen then is that
# the loop device was there, with its file system, when Mount came (udisksd
# tried it), that the refusal is told as the image's, and that the loop
# device set up for it is gone again.
if ! grep -qw iso9660 /proc/filesystems; then
  status=0
  timeout 60 "$rivo" E >"$tmp/run.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$tmp/run.log"; fail "rivo E ended with $status, not 1"; }
  grep -q "rivo: The image $tmp/game.iso could not be mounted: Error mounting /dev/loop" "$tmp/run.log" ||
    { cat "$tmp/run.log" "$tmp/udisksd.log"; fail "the refused mount was not told as the image's"; }
  grep -q "could not be mounted" "$tmp/notifications.log" || fail "the refused mount was not notified"
  [ -z "$(loops)" ] || fail "the loop device set up for the refused mount stayed: $(loops)"
  skip "the kernel cannot mount iso9660 (not in /proc/filesystems): LoopSetup, the wait and a refused Mount were" \
    "checked against the real udisksd, the mount, its reuse and autoclear were not"
fi

run() {
  rm -f "$tmp/recorded.txt"
  local status=0
  RIVO_RECORD="$tmp/recorded.txt" timeout 60 "$rivo" E >"$tmp/run.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$tmp/run.log" "$tmp/udisksd.log"; fail "rivo E ended with $status"; }
  for _ in $(seq 200); do [ -s "$tmp/recorded.txt" ] && break; sleep 0.05; done
  [ -s "$tmp/recorded.txt" ] || { cat "$tmp/run.log" "$tmp/udisksd.log"; fail "rivo E started nothing"; }
}
run
point=$(cut -d'|' -f1 "$tmp/recorded.txt")
[ "$(cat "$tmp/recorded.txt")" = "$point|E:\\RUN.TXT" ] || fail "recorded $(cat "$tmp/recorded.txt")"
[[ $(findmnt -n -o SOURCE "$point") == /dev/loop* ]] || fail "$point is not a loop mount"
[ -f "$point/RUN.TXT" ] || fail "the program did not start from the mount point ($point)"
loop=$(loops)
[ -n "$loop" ] || fail "the loop device went while the image is mounted (autoclear before the mount)"
grep -q 1 "/sys/block/${loop#/dev/}/loop/autoclear" || fail "$loop has no autoclear"

# The image set up and mounted already is used where it is.
run
[ "$(cat "$tmp/recorded.txt")" = "$point|E:\\RUN.TXT" ] || fail "second start recorded $(cat "$tmp/recorded.txt")"
[ "$(loops)" = "$loop" ] || fail "a second loop device: $(loops | tr '\n' ' ')"

# The loop device goes with the unmount.
umount "$point"
for _ in $(seq 100); do [ -z "$(loops)" ] && break; sleep 0.05; done
[ -z "$(loops)" ] || fail "$loop stayed after the unmount"
echo "real udisksd ok"
