#!/usr/bin/env bash
# Sets up and builds Rivo, burns the sample disc into an ISO image, makes it
# drive E in a private Wine-style drive table, and runs Rivo on it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

top=$(pwd)
sample=build/sample
rm -rf "$sample" && mkdir -p "$sample/dosdevices" "$sample/start"
xorriso -as mkisofs -quiet -V RIVOSAMPLE -o "$sample/sample.iso" data/sample-disc
ln -s "$top/$sample/sample.iso" "$sample/dosdevices/e::"
ln -s "$top/data/sample-disc" "$sample/dosdevices/e:"

export WINEPREFIX="$top/$sample"
cd "$sample/start"
"$top/build/rivo" --identify E
