#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times whole processes side by side and prints their ratio.

    process_ratio.py [--runs N] [--warmup N] NAME=COMMAND REFERENCE=COMMAND

Each round runs every command once, in turn, so that a busy machine slows
all of them alike; the figure is the median wall time of each, and the ratio
of each command's median to the last one's (the reference), for the wall
time and for the processor time (user and system) of the process itself. Commands are
split like a shell would split them but run without one; a command that
fails ends the measurement.
"""
import argparse
import os
import shlex
import statistics

from process_runs import run_once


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
    wall = {name: [] for name, _ in named}
    cpu = {name: [] for name, _ in named}
    for _ in range(args.runs):
        for name, argv in named:
            run = run_once(argv, env)
            wall[name].append(run.wall)
            cpu[name].append(run.cpu)

    reference = named[-1][0]
    base_wall = statistics.median(wall[reference])
    base_cpu = statistics.median(cpu[reference])
    for name, _ in named:
        w = statistics.median(wall[name])
        c = statistics.median(cpu[name])
        print(f"{name:>24}: wall {w * 1000:7.2f} ms {w / base_wall:5.2f}x   "
              f"cpu {c * 1000:7.2f} ms {c / base_cpu:5.2f}x   ({args.runs} runs, medians, against {reference})")


if __name__ == "__main__":
    main()
