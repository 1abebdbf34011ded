#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `rivo E` with an ISO image as drive E's medium, beside the real udisksd
# (run through with_real_udisks.sh): the image is loop-mounted and its
# program starts from the mount point; the loop device stays while the
# image is mounted, a second start uses it again, and it goes with the
# unmount. On a kernel without iso9660 the refused mount is checked, then
# the test is skipped (77), saying so.
#
#     with_real_udisks.sh UDISKS_ROOT real_udisks_test.sh RIVO RECORDER XORRISO
set -euo pipefail
rivo=$1 recorder=$2 xorriso=$3
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "${RIVO_PRIVATE_UDISKS:-}" = 1 ] || skip "runs only through with_real_udisks.sh, beside a private udisksd"
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || skip "no python3-dbusmock"

tmp=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# The session's notification service (python3-dbusmock's), to hear of failures.
# Waited for: without it, a failure would be shown in a message box, which
# no one closes here.
/usr/bin/python3 -m dbusmock --template notification_daemon -l "$tmp/notifications.log" >/dev/null 2>&1 & pids+=($!)
notifying() {
  local reply
  reply=$(timeout 2 dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.Notifications 2>/dev/null) || return 1
  [[ $reply == *"boolean true"* ]]
}
for _ in $(seq 200); do notifying && break; sleep 0.05; done
notifying || fail "the notification service did not start"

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
# device set up for it is gone again. (The mount itself, its reuse and
# autoclear are proven on such a kernel with another file system by
# real_mount_image_test.)
if ! grep -qw iso9660 /proc/filesystems; then
  status=0
  timeout 60 "$rivo" E >"$tmp/run.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] || { cat "$tmp/run.log"; fail "rivo E ended with $status, not 1"; }
  grep -q "rivo: The image $tmp/game.iso could not be mounted: Error mounting /dev/loop" "$tmp/run.log" ||
    { cat "$tmp/run.log"; fail "the refused mount was not told as the image's"; }
  grep -q "could not be mounted" "$tmp/notifications.log" || fail "the refused mount was not notified"
  [ -z "$(loops)" ] || fail "the loop device set up for the refused mount stayed: $(loops)"
  skip "the kernel cannot mount iso9660 (not in /proc/filesystems): rivo E's LoopSetup, wait and refused Mount" \
    "were checked against the real udisksd, its mount of an ISO image was not"
fi

run() {
  rm -f "$tmp/recorded.txt"
  local status=0
  RIVO_RECORD="$tmp/recorded.txt" timeout 60 "$rivo" E >"$tmp/run.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$tmp/run.log"; fail "rivo E ended with $status"; }
  for _ in $(seq 200); do [ -s "$tmp/recorded.txt" ] && break; sleep 0.05; done
  [ -s "$tmp/recorded.txt" ] || { cat "$tmp/run.log"; fail "rivo E started nothing"; }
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
