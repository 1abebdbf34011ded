# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the process benchmarks (bash).
#
# instructions COMMAND...: prints the instructions COMMAND executes, as
# callgrind counts them: the same each run, whatever else the machine does.
# Programs it starts are not counted.
instructions() {
  local log count
  log=$(mktemp)
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$log" "$@" >/dev/null 2>&1 || true
  count=$(grep -o 'Collected : [0-9]*' "$log" | head -1 | grep -o '[0-9]*$') || true
  rm -f "$log"
  [ -n "$count" ] && echo "$count"
}
