#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# `rivo E` with an ISO image as drive E's medium, beside the real udisksd
# (run through with_real_udisks.sh): the image is mounted as Rivo's own
# view (FUSE), never as a loop device of udisksd's, its program starts
# from the view, and the view goes after it. Skipped (77), saying so,
# where FUSE cannot be used.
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
[ -r /dev/fuse ] && [ -w /dev/fuse ] || skip "/dev/fuse cannot be used here: the image's view cannot be mounted"

run() {
  rm -f "$tmp/recorded.txt"
  local status=0
  RIVO_RECORD="$tmp/recorded.txt" timeout 60 "$rivo" E >"$tmp/run.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$tmp/run.log"; fail "rivo E ended with $status"; }
  for _ in $(seq 200); do [ -s "$tmp/recorded.txt" ] && break; sleep 0.05; done
  [ -s "$tmp/recorded.txt" ] || { cat "$tmp/run.log"; fail "rivo E started nothing"; }
}
export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
run
point=$(cut -d'|' -f1 "$tmp/recorded.txt")
[ "$(cat "$tmp/recorded.txt")" = "$point|E:\\RUN.TXT" ] || fail "recorded $(cat "$tmp/recorded.txt")"
[[ $point == "$XDG_RUNTIME_DIR"/rivo/view-E-* ]] || fail "the program did not start from the image's view ($point)"
[ -z "$(loops)" ] || fail "udisksd set up a loop device for the image: $(loops)"
for _ in $(seq 200); do [ -e "$point" ] || break; sleep 0.05; done
[ ! -e "$point" ] || fail "the view $point stayed after its program ended"
echo "real udisksd ok"
