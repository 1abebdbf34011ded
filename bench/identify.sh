#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Disc identification as a whole process: `rivo --identify E` on ISO images
# against genisoimage's isoinfo on the same image, side by side.
#   - a small image (10 root files) against `isoinfo -d` (volume descriptor
#     only), with an empty C++ program beside them: the floor;
#   - 10 to 40,000 root files against `isoinfo -l` (the whole listing), so
#     that growth shows;
#   - 40,000 root files against 10,000, rivo against itself;
#   - a cue sheet of the small image as a raw data track against the image
#     itself: what reading it through its sheet and raw sectors costs.
#
#   bench/identify.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build) is a Release build.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-60}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/wine/dosdevices" "$work/home"
export HOME="$work/home" WINEPREFIX="$work/wine"

# An image of COUNT one-byte root files, labelled BENCH.
make_image() {
  local count="$1" tree="$work/tree-$1"
  mkdir -p "$tree"
  (cd "$tree" && seq -f "F%06g.DAT" 1 "$count" | xargs -n 2000 sh -c 'for f; do printf x >"$f"; done' sh)
  xorriso -as mkisofs -quiet -V BENCH -o "$work/$count.iso" "$tree" 2>/dev/null
  rm -rf "$tree"
}

use_image() {
  ln -sfn "$work/$1.iso" "$WINEPREFIX/dosdevices/e::"
}

echo "small image (10 root files), against isoinfo -d:"
make_image 10
use_image 10
"$build/rivo" --identify E
# The empty program is the floor for any command linked with the shared C++
# runtime: doing nothing, it is already that many times isoinfo -d.
"$here/process_ratio.py" --runs "$runs" \
  "rivo --identify E=$build/rivo --identify E" \
  "empty C++ program=$build/bench/empty_program" \
  "isoinfo -d=isoinfo -d -i $work/10.iso"

for count in 10 1000 10000 40000; do
  echo "$count root files, against isoinfo -l:"
  [ -f "$work/$count.iso" ] || make_image "$count"
  use_image "$count"
  "$here/process_ratio.py" --runs "$((count >= 10000 ? runs / 4 + 1 : runs))" \
    "rivo --identify E=$build/rivo --identify E" \
    "isoinfo -l=isoinfo -l -i $work/$count.iso"
done

echo "40,000 root files against 10,000:"
for count in 10000 40000; do
  mkdir -p "$work/wine-$count/dosdevices"
  ln -sfn "$work/$count.iso" "$work/wine-$count/dosdevices/e::"
done
"$here/process_ratio.py" --runs "$runs" \
  "40,000 files=env WINEPREFIX=$work/wine-40000 $build/rivo --identify E" \
  "10,000 files=env WINEPREFIX=$work/wine-10000 $build/rivo --identify E"

# The small image as the raw data track of a cue/bin image (2352-byte sectors).
python3 - "$work/10.iso" "$work/cue.bin" <<'EOF'
import sys
blocks = open(sys.argv[1], "rb").read()
with open(sys.argv[2], "wb") as out:
    for n in range(len(blocks) // 2048):
        address = n + 150
        out.write(b"\0" + b"\xff" * 10 + b"\0" + bytes([address // 4500, address // 75 % 60, address % 75, 1]))
        out.write(blocks[n * 2048:(n + 1) * 2048] + bytes(288))
EOF
printf 'FILE "cue.bin" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n' >"$work/cue.cue"
mkdir -p "$work/wine-cue/dosdevices"
ln -sfn "$work/cue.cue" "$work/wine-cue/dosdevices/e::"
echo "the small image as a cue sheet, against the image:"
env WINEPREFIX="$work/wine-cue" "$build/rivo" --identify E
use_image 10
"$here/process_ratio.py" --runs "$runs" \
  "cue sheet=env WINEPREFIX=$work/wine-cue $build/rivo --identify E" \
  "ISO image=env WINEPREFIX=$WINEPREFIX $build/rivo --identify E"

if command -v valgrind >/dev/null; then
  source "$here/instructions.sh"
  echo "instructions, small image:"
  use_image 10
  rivo=$(instructions "$build/rivo" --identify E)
  iso=$(instructions isoinfo -d -i "$work/10.iso")
  python3 -c "print(f'  rivo --identify E: {$rivo:,}   isoinfo -d: {$iso:,}   {$rivo / $iso:.3f}x')"
  echo "instructions, 40,000 root files against 10,000:"
  many=$(WINEPREFIX="$work/wine-40000" instructions "$build/rivo" --identify E)
  some=$(WINEPREFIX="$work/wine-10000" instructions "$build/rivo" --identify E)
  python3 -c "print(f'  40,000: {$many:,}   10,000: {$some:,}   {$many / $some:.3f}x')"
fi
