#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/setup.sh run by a user who is not root and has no sudo, with a
# package missing: it prints the exact apt-get line to have run as root and
# exits with 2, building nothing. The user, the package database and the
# commands on PATH are stand-ins.
set -euo pipefail
source=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$tmp/bin"
for tool in bash dirname grep cat; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || echo "uid=1000(user)"\n' >"$tmp/bin/id"
# Two packages are missing; every other one is installed.
printf '#!/bin/sh\nfor a; do p=$a; done\ncase $p in xorriso|man-db) exit 1;; esac\nprintf "install ok installed"\n' >"$tmp/bin/dpkg-query"
for tool in cmake apt-get; do printf '#!/bin/sh\necho "%s must not run" >&2; exit 99\n' "$tool" >"$tmp/bin/$tool"; done
chmod +x "$tmp/bin"/*

status=0
PATH="$tmp/bin" bash "$source/scripts/setup.sh" >"$tmp/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || { cat "$tmp/out"; fail "exit status $status, not 2"; }
grep -qx '    apt-get install -y xorriso man-db' "$tmp/out" || { cat "$tmp/out"; fail "no apt-get line"; }
! grep -q "must not run" "$tmp/out" || { cat "$tmp/out"; fail "went on after the message"; }
echo "setup.sh without root ok"

# As root it installs the missing packages itself, waiting for the package
# manager's lock rather than failing while another install holds it.
printf '#!/bin/sh\n[ "$1" = -u ] && echo 0 || echo "uid=0(root)"\n' >"$tmp/bin/id"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/apt.log"\n' "$tmp" >"$tmp/bin/apt-get"
printf '#!/bin/sh\nexit 0\n' >"$tmp/bin/cmake"
chmod +x "$tmp/bin"/*
status=0
PATH="$tmp/bin" bash "$source/scripts/setup.sh" >"$tmp/out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$tmp/out"; fail "as root: exit status $status"; }
grep -q '^apt-get -o DPkg::Lock::Timeout=[0-9]* update' "$tmp/apt.log" || { cat "$tmp/apt.log"; fail "update does not wait for the lock"; }
grep -q '^apt-get -o DPkg::Lock::Timeout=[0-9]* install -y -qq xorriso man-db$' "$tmp/apt.log" \
  || { cat "$tmp/apt.log"; fail "install does not wait for the lock"; }
echo "setup.sh as root ok"
