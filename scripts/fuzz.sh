#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer harnesses of tests/fuzz with clang in build-fuzz/ and
# runs them all at once, each for SECONDS (default 60), on its seeds and the
# inputs that once crashed. Fails when any harness finds a crash, a broken
# property, a leak, an input slower than 10 s or one that takes over 2 GB;
# the input is kept as build-fuzz/findings/NAME-*.
#   scripts/fuzz.sh               # every harness for 60 s
#   scripts/fuzz.sh 3600 iso cue  # two of them for an hour
# Run scripts/setup.sh (or scripts/test.sh) first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
shift || true
names=("$@")

compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
  echo "fuzz.sh: clang++ is needed (Debian: clang-14 libclang-rt-14-dev)" >&2
  exit 2
fi
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DRIVO_FUZZ=ON -DRIVO_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz --target fuzzers
# Every harness the build made, when none is named.
if [ ${#names[@]} -eq 0 ]; then
  for harness in build-fuzz/tests/fuzz/fuzz_*; do
    [ -f "$harness" ] && [ -x "$harness" ] && names+=("${harness##*/fuzz_}")
  done
fi

findings=$root/build-fuzz/findings
logs=$root/build-fuzz/logs
mkdir -p "$findings" "$logs"
pids=()
for name in "${names[@]}"; do
  harness=$root/build-fuzz/tests/fuzz/fuzz_$name
  [ -x "$harness" ] || { echo "fuzz.sh: no harness $name" >&2; exit 2; }
  # New inputs go to the first folder, so the committed seeds stay as they are.
  corpus=$root/build-fuzz/corpus/$name
  mkdir -p "$corpus"
  inputs=("$corpus" "$root/tests/fuzz/corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && inputs+=("$root/tests/fuzz/regressions/$name")
  dictionary=()
  [ -f "$root/tests/fuzz/$name.dict" ] && dictionary=(-dict="$root/tests/fuzz/$name.dict")
  rm -f "$findings/$name"-*
  "$harness" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "${inputs[@]}" >"$logs/$name.log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz $name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$') inputs, no finding"
  else
    echo "fuzz $name: FINDING (log: $logs/$name.log)"
    grep -E -A30 '^==[0-9]+==ERROR|fuzz check failed|ERROR: libFuzzer' "$logs/$name.log" | head -60
    ls "$findings/$name"-* 2>/dev/null || true
    status=1
  fi
done
exit "$status"
