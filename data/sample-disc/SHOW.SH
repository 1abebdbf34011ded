#!/bin/sh
# The sample disc's program: shows the disc's README in the desktop's text
# viewer, or prints it where there is none.
readme="$(dirname "$0")/README.TXT"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1 &&
   xdg-open "$readme" >/dev/null 2>&1; then
  exit 0
fi
cat "$readme"
