#!/usr/bin/env python3
"""Times whole processes side by side and prints their ratio.

    process_ratio.py [--runs N] [--warmup N] NAME=COMMAND REFERENCE=COMMAND

Each round runs every command once, in turn, so that a busy machine slows
all of them alike; the figure is the median wall time of each, and the ratio
of each command's median to the last one's (the reference). Commands are
split like a shell would split them but run without one; a command that
fails ends the measurement.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(argv, env):
    # Output goes to a file, not a pipe: a program the command starts keeps
    # the pipe open, and waiting for its end would time that program too.
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        done = subprocess.run(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=errors)
        elapsed = time.perf_counter() - start
        if done.returncode != 0:
            errors.seek(0)
            sys.exit(f"{shlex.join(argv)} ended with status {done.returncode}:\n{errors.read().decode(errors='replace')}")
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=60)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()
    named = []
    for item in args.commands:
        name, _, command = item.partition("=")
        named.append((name, shlex.split(command)))
    env = dict(os.environ)

    for _ in range(args.warmup):
        for _, argv in named:
            run_once(argv, env)
    times = {name: [] for name, _ in named}
    for _ in range(args.runs):
        for name, argv in named:
            times[name].append(run_once(argv, env))

    reference = named[-1][0]
    base = statistics.median(times[reference])
    for name, _ in named:
        median = statistics.median(times[name])
        print(f"{name:>24}: median {median * 1000:8.2f} ms   {median / base:5.2f}x {reference}")


if __name__ == "__main__":
    main()
