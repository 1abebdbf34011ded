# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the process benchmarks (bash).
#
# instructions COMMAND...: prints the instructions COMMAND executes, as
# callgrind counts them: the same each run, whatever else the machine does.
# A program COMMAND runs in its own place (rivo's exec of its windows
# program) is counted with it; programs it starts from the system's folders
# are not.
instructions() {
  local out count
  out=$(mktemp -d)
  valgrind --tool=callgrind --trace-children=yes --trace-children-skip='/usr/*,/bin/*,/sbin/*' \
    --dump-before=execv --callgrind-out-file="$out/callgrind.%p" --log-file=/dev/null "$@" >/dev/null 2>&1 || true
  count=$(cat "$out"/callgrind.* 2>/dev/null | awk '/^totals:/ { sum += $2 } END { if (sum) print sum }') || true
  rm -rf "$out"
  [ -n "$count" ] && echo "$count"
}
