#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Identification of an ISO 9660 image against the time `isoinfo -l` takes to
# list the same image, for roots of 10 to 40,000 files, whole processes side
# by side (hyperfine); then what `rivo --identify E` reads of a small image.
#
#   bench/identify-root-files.sh [BUILD_DIR] [ROOT_FILE_COUNTS...]
#   bench/identify-root-files.sh build 10 100 1000 10000 40000
#
# Needs hyperfine, isoinfo (genisoimage), xorriso and strace.
set -euo pipefail

build=${1:-build}
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10 100 1000 10000 40000)
rivo=$(realpath "$build/rivo")
for tool in hyperfine isoinfo xorriso strace python3; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/prefix/dosdevices"
export WINEPREFIX="$work/prefix"

# A root of N files F1.DAT ... FN.DAT, file n holding n % 97 bytes.
make_image() {
  local n=$1 folder="$work/root$1"
  mkdir -p "$folder"
  python3 - "$folder" "$n" <<'EOF'
import os, sys
folder, n = sys.argv[1], int(sys.argv[2])
for i in range(1, n + 1):
    with open(os.path.join(folder, "F%d.DAT" % i), "wb") as f:
        f.write(b"x" * (i % 97))
EOF
  xorriso -as mkisofs -quiet -V "ROOT$n" -o "$work/root$n.iso" "$folder" 2>/dev/null
  rm -rf "$folder"
}

mean_ms() { # hyperfine JSON, command index
  python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][int(sys.argv[2])]["median"] * 1000))' "$1" "$2"
}

printf '%8s %12s %14s %8s %10s\n' "files" "rivo (ms)" "isoinfo -l (ms)" "ratio" "growth"
previous=""
previous_count=""
for n in "${counts[@]}"; do
  make_image "$n"
  ln -sfn "$work/root$n.iso" "$WINEPREFIX/dosdevices/e::"
  expected=$(python3 -c "import sys; n=int(sys.argv[1]); print(sum(i % 97 for i in range(1, n + 1)))" "$n")
  key=$("$rivo" --identify E)
  [ "$key" = "0,\"ROOT$n\",\" $expected\"" ] || { echo "$0: rivo read $key for $n files" >&2; exit 1; }
  hyperfine -N --warmup 3 --runs 30 --export-json "$work/h$n.json" \
    "$rivo --identify E" "isoinfo -l -i $work/root$n.iso" >/dev/null 2>&1
  ours=$(mean_ms "$work/h$n.json" 0)
  theirs=$(mean_ms "$work/h$n.json" 1)
  ratio=$(python3 -c "print('%.2f' % ($ours / $theirs))")
  growth="-"
  [ -z "$previous" ] || growth=$(python3 -c "print('%.2fx/%dx' % ($ours / $previous, $n // $previous_count))")
  printf '%8s %12s %14s %8s %10s\n' "$n" "$ours" "$theirs" "$ratio" "$growth"
  previous=$ours
  previous_count=$n
  rm -f "$work/root$n.iso"
done
echo "(medians of 30 runs; ratio = rivo / isoinfo -l on the same image; growth = time against the row above / files against it)"

# What one identification reads of a small image: the opens of the image and
# the bytes read through them.
make_image 10
ln -sfn "$work/root10.iso" "$WINEPREFIX/dosdevices/e::"
# Both as drive E and as the argument itself.
for argument in E "$work/root10.iso"; do
strace -f -e trace=openat,read,pread64,close -o "$work/trace" "$rivo" --identify "$argument" >/dev/null
python3 - "$work/trace" "$work/root10.iso" "$argument" <<'EOF'
import re, sys
trace, image, argument = sys.argv[1], sys.argv[2], sys.argv[3]
open_fds, opens, read = set(), 0, 0
for line in open(trace):
    m = re.search(r'openat\(AT_FDCWD, "([^"]*)".*= (\d+)$', line)
    if m and m.group(1) == image:
        open_fds.add(m.group(2)); opens += 1; continue
    m = re.search(r'(?:read|pread64)\((\d+),.*= (\d+)$', line)
    if m and m.group(1) in open_fds:
        read += int(m.group(2)); continue
    m = re.search(r'close\((\d+)\)', line)
    if m:
        open_fds.discard(m.group(1))
print("small image (10 root files), --identify %s: opened %d time(s), %d bytes (%.1f KiB) read"
      % ("E" if argument == "E" else "PATH", opens, read, read / 1024))
EOF
done
