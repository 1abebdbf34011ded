#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer rule of CONTRIBUTING.md: each folder includes only its own files
# and those of the layers above it, and the layers below the windows include
# no window toolkit (the watcher and platform/bus no Qt at all).
#
#   layer_rule_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"

status=0
# check FOLDER ALLOWED QT: every quoted include of FOLDER's own files is a
# file of FOLDER (no slash) or matches the regular expression ALLOWED; QT is
# "no-qt" when the folder may include no Qt header.
check() {
  local folder=$1 allowed=$2 qt=$3 file line target
  for file in "$folder"/*.cpp "$folder"/*.h; do
    [ -e "$file" ] || continue
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%%\"*}
      [[ $target == */* ]] || continue
      [[ $target =~ $allowed ]] && continue
      echo "$file includes $target, which $folder may not include" >&2
      status=1
    done < <(grep -E '^#include "' "$file" || true)
    if [ "$qt" = no-qt ] && grep -qE '^#include <Q' "$file"; then
      echo "$file includes a Qt header, which $folder may not" >&2
      status=1
    fi
  done
}

#     folder            may include                                                                     Qt
check base              '^base/[^/]+$'                                                                  no-qt
check core/services     '^(base|core/services)/[^/]+$'                                                  no-qt
check core              '^(base|core/services|core/database|core)/[^/]+$'                              no-qt
check core/database     '^(base|core/services|core/database)/[^/]+$'                                    no-qt
check disc              '^(base|core/services|core/database|core|disc)/[^/]+$'                         no-qt
check platform/linux    '^(base|core/services|core/database|core|disc|platform/linux)/[^/]+$'          no-qt
check data              '^(base|core/services|core/database|core|disc|platform/linux|data)/[^/]+$'     no-qt
check view              '^(base|core/services|core/database|core|disc|platform/linux|view)/[^/]+$'     no-qt
check platform/bus      '^(base|core/services|core/database|core|disc|platform/linux|view|platform/bus)/[^/]+$'  no-qt
check platform/widgets  '^(base|core/services|core/database|core|disc|platform/linux|view|platform/bus|data|platform/widgets)/[^/]+$' qt
check watch             '^(base|core/services|core/database|core|disc|platform/linux|platform/bus|data|view|watch)/[^/]+$' no-qt
exit $status
