#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Orca, its debug log (which holds each "SPEECH OUTPUT: '...'")
written line by line as it speaks rather than in blocks, so a test can wait
for what Orca says.

    orca_speech.py LOGFILE
"""
import builtins
import runpy
import sys

log = sys.argv[1]
opened = builtins.open


def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        kwargs["buffering"] = 1
    return opened(file, mode, *args, **kwargs)


builtins.open = line_buffered
sys.argv = ["orca", "--replace", "--debug-file", log]
runpy.run_path("/usr/bin/orca", run_name="__main__")
