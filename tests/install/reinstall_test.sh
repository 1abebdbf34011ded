#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs twice into ~/.local, whose share folder is the user's data home,
# with the user's own database written between the two: the second install
# leaves it as it was, no installed file lies in the user's data folder, and
# the program installed there runs the user's entry.
set -euo pipefail
build=$1 recorder=$2 xorriso=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME="$tmp/home" XDG_DATA_HOME="" RIVO_HOME="" WINEPREFIX="$tmp/wine" QT_QPA_PLATFORM=offscreen
prefix="$HOME/.local"
user="$HOME/.local/share/rivo"
install() { cmake --install "$build" --prefix "$prefix" >"$tmp/install-$1.log" || { cat "$tmp/install-$1.log"; fail "install $1"; }; }

install 1
mkdir -p "$tmp/disc" "$tmp/wine/dosdevices" "$tmp/start"
printf '1234567890' >"$tmp/disc/RUN.TXT"
"$xorriso" -as mkisofs -quiet -V REINSTALL -o "$tmp/disc.iso" "$tmp/disc" 2>/dev/null
ln -s "$tmp/disc.iso" "$tmp/wine/dosdevices/e::"
ln -s "$tmp/disc" "$tmp/wine/dosdevices/e:"

# The user's own database, as the editor's save leaves it: the shipped
# records and one entry of the user's, which starts the recorder.
mkdir -p "$user"
{
  printf '0,0,"Audio CD","","","","D:\\",""\r\n'
  for _ in 2 3 4 5 6 7 8 9; do printf '0,0,"","","","","",""\r\n'; done
  printf '0,0,"Mine","%s --mine","","","REINSTALL"," 10"\r\n' "$recorder"
} >"$user/RIVO.DAT"
saved=$(sha1sum <"$user/RIVO.DAT")

install 2
[ "$(sha1sum <"$user/RIVO.DAT")" = "$saved" ] || fail "the second install changed the user's RIVO.DAT"
[ "$(ls -A "$user")" = RIVO.DAT ] || fail "the install put files in the user's data folder: $(ls -A "$user")"
! grep -F "$user/" "$tmp/install-1.log" "$tmp/install-2.log" "$build/install_manifest.txt" ||
  fail "the install writes into the user's data folder"
[ -f "$prefix/share/org.rivo.Rivo/RIVO.DAT" ] || fail "the shipped database is not in share/org.rivo.Rivo"

(cd "$tmp/start" && RIVO_RECORD="$tmp/recorded.txt" timeout 60 "$prefix/bin/rivo" E) >"$tmp/run.log" 2>&1 ||
  { cat "$tmp/run.log"; fail "installed rivo E"; }
for _ in $(seq 100); do [ -s "$tmp/recorded.txt" ] && break; sleep 0.05; done
grep -q -- '|--mine$' "$tmp/recorded.txt" 2>/dev/null || { cat "$tmp/run.log"; fail "the user's entry was not run"; }
echo "reinstall ok"
