#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds Rivo, burns the sample disc into an ISO image, makes it
# drive E in a private Wine-style drive table, writes a database that knows
# the disc, and runs Rivo on it: the picture window shows the disc's title,
# then Rivo starts the disc's program (E:\SHOW.SH, which shows the disc's
# README) and ends. Works on a desktop and under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the program (and the windows and watcher programs it runs): no tests, no benchmarks.
scripts/setup.sh rivo

top=$(pwd)
rivo="$top/build/rivo"
sample="$top/build/sample"
rm -rf "$sample" && mkdir -p "$sample/dosdevices" "$sample/start"
xorriso -as mkisofs -quiet -V RIVOSAMPLE -o "$sample/sample.iso" data/sample-disc 2>"$sample/xorriso.log" ||
  { cat "$sample/xorriso.log" >&2; exit 1; }
# The image is the drive's medium (its label and files identify the disc);
# the folder is the drive's root, from which its program starts.
ln -s "$sample/sample.iso" "$sample/dosdevices/e::"
ln -s "$top/data/sample-disc" "$sample/dosdevices/e:"
export WINEPREFIX="$sample"
cd "$sample/start"

# The shipped classes with D:\ as the default CD-ROM drive, then the sample
# disc's entry under the identity Rivo reads from the image right now
# (0,"RIVOSAMPLE"," 1234": the number, the label and the size text). The
# entry's command names drive D, so Rivo moves it to E.
identity=$("$rivo" --identify E)
{
  printf '0,0,"Audio CD","xdg-open cdda://","vlc cdda://","","D:\\",""\r\n'
  sed -n '2,9p' "$top/data/RIVO.DAT"
  printf '0,0,"Rivo Sample Disc","D:\\SHOW.SH","","D:\\",%s\r\n' "${identity#*,}"
} > RIVO.DAT
cp "$top/data/RIVO.TIP" RIVO.TIP

"$rivo" E
# The disc's program runs on after Rivo has ended; give it a moment to print.
sleep 1
