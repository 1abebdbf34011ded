# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the process benchmarks share: running one whole process and
measuring it, and the arguments of the benchmarks over database sizes."""
import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import time
from typing import NamedTuple


class Run(NamedTuple):
    wall: float   # seconds from start to its end
    cpu: float    # processor seconds of the process itself (user and system)
    peak: int     # its maximum resident set, in bytes


def run_once(argv, env):
    """Runs argv to its end; a failure ends the benchmark with its message."""
    # Output goes to a file, not a pipe: a program the command starts keeps
    # the pipe open, and waiting for its end would time that program too.
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        code = os.waitstatus_to_exitcode(status)
        if code != 0:
            errors.seek(0)
            sys.exit(f"{shlex.join(argv)} ended with status {code}:\n{errors.read().decode(errors='replace')}")
    return Run(elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024)


def size_arguments(runs, extra=()):
    """--build, --runs (default `runs`) and --records of a benchmark over
    database sizes, and the `extra` options (name, default): returns the
    arguments, the rivo to run and the sizes."""
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "build"))
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--records", default="10,1000,10000,100000,1000000")
    for name, default in extra:
        parser.add_argument(name, default=default)
    args = parser.parse_args()
    rivo = os.path.join(os.path.abspath(args.build), "rivo")
    sizes = [int(n) for n in args.records.split(",")]
    return args, rivo, sizes
