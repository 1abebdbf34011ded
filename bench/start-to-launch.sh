#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start to launch: rivo on a known data disc (shows its picture window,
# starts the recorded program, ends) against the bare Qt window of
# bench/reference, whole processes side by side, offscreen and on Xvfb
# (bare, and with the openbox window manager).
#
#   bench/start-to-launch.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR (default build) is a Release build with RIVO_BUILD_BENCHMARKS=ON.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../build}" && pwd)"
runs="${2:-60}"

fixture="$(mktemp -d)"
trap 'rm -rf "$fixture"' EXIT
mkdir -p "$fixture/disc" "$fixture/start" "$fixture/home" "$fixture/wine/dosdevices"
printf 'xxxxxxx' >"$fixture/disc/GAME.DAT"
ln -s "$fixture/disc" "$fixture/wine/dosdevices/e:"
{
  printf '0,0,"Audio CD","","","","D:\\",""\r\n'
  for _ in 2 3 4 5 6 7 8 9; do printf '0,0,"","","","","",""\r\n'; done
  printf '0,0,"Game","true","","",""," 7"\r\n'
} >"$fixture/start/RIVO.DAT"
{
  printf '0,"one",6\r\n'
  for _ in 2 3 4 5 6; do printf '0,"tip",0\r\n'; done
} >"$fixture/start/RIVO.TIP"

cd "$fixture/start"
export HOME="$fixture/home" WINEPREFIX="$fixture/wine"
measure=("$here/process_ratio.py" --runs "$runs" "rivo E=$build/rivo E" "bare window=$build/bench/bare_window")

# A session bus, as on a desktop: without one the window toolkit starts a
# bus of its own in every process on X. Each figure is taken at normal
# priority, and, where allowed (root), again at real-time priority
# (SCHED_FIFO, the X server too): on a busy machine the launched program,
# which rivo waits for until its exec is done, otherwise waits for a free
# processor, and other processes preempt both programs at random.
priorities=(normal)
chrt -f 10 true 2>/dev/null && priorities+=(real-time)
for priority in "${priorities[@]}"; do
  run=()
  [ "$priority" = real-time ] && run=(chrt -f 10)
  echo "offscreen, $priority priority:"
  QT_QPA_PLATFORM=offscreen dbus-run-session -- "${run[@]}" "${measure[@]}" 2>&1 | grep -v '^dbus-daemon'
  echo "Xvfb, $priority priority:"
  dbus-run-session -- "${run[@]}" xvfb-run -a -s "-screen 0 1024x768x24" env -u QT_QPA_PLATFORM "${measure[@]}" 2>&1 | grep -v '^dbus-daemon'
  if command -v openbox >/dev/null; then
    echo "Xvfb with openbox, $priority priority:"
    dbus-run-session -- "${run[@]}" xvfb-run -a -s "-screen 0 1024x768x24" env -u QT_QPA_PLATFORM \
      sh -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$@"; status=$?; kill "$wm"; exit "$status"' sh "${measure[@]}" \
      2>&1 | grep -v '^dbus-daemon'
  fi
done

# Instructions executed, counted by callgrind. The launched program is not
# counted. The bare window is counted a second time drawing the five labels
# the title window draws, in its fonts: the same drawing, done bare.
if command -v valgrind >/dev/null; then
  source "$here/instructions.sh"
  echo "instructions, offscreen:"
  rivo=$(QT_QPA_PLATFORM=offscreen instructions "$build/rivo" E)
  bare=$(QT_QPA_PLATFORM=offscreen instructions "$build/bench/bare_window")
  labels=$(QT_QPA_PLATFORM=offscreen instructions "$build/bench/bare_window" --title-labels)
  python3 -c "print(f'  rivo E: {$rivo:,}   bare window: {$bare:,}   {$rivo / $bare:.3f}x')"
  python3 -c "print(f'  bare window with the title window\'s labels: {$labels:,}   rivo E {$rivo / $labels:.3f}x')"
fi
