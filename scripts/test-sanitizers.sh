#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs the whole test suite there. Fails on a failing
# test and on any sanitizer report, also one from a child process.
# Run scripts/setup.sh (or scripts/test.sh) first.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-sanitize -G Ninja -DRIVO_SANITIZE=ON >/dev/null
reports=build-sanitize/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
cmake --build build-sanitize
status=0
# The screen-reader runs are left to the normal build: under the sanitizers
# the accessibility stack's reads of the windows now and then never answer
# (a read of the tree waits on the program's bridge), so the run hangs to
# its bound while the same tests pass every time unsanitized.
ctest --test-dir build-sanitize --output-on-failure -j "$(nproc)" -E '^X/ScreenReaderRun\.' || status=$?
if compgen -G "$reports/*" >/dev/null; then
  echo "Sanitizer findings:"
  for report in "$reports"/*; do
    echo "== $report"
    cat "$report"
  done
  status=1
fi
exit "$status"
