#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The watcher's memory while it waits, against a bare Qt D-Bus client.

    bench/watcher_memory.py [--build BUILD_DIR] [--rounds N] [--settle SECONDS]

Starts a D-Bus daemon of its own, standing in for the system bus, with a
udisks2 stand-in holding one optical drive (python3-dbusmock and
tests/support/busmock.py, as the tests use them). Each round starts
`rivo --watch` (watching that drive and an empty dosdevices folder) and the
reference, bench/reference/BareBusClient.cpp (a QCoreApplication that
listens for udisks2's new objects), one after the other; once each has said
it is ready and then waited SETTLE seconds, it reads the process's resident
set (VmRSS), its proportional set (Pss: shared pages divided among the
processes that map them) and its private pages, then ends it. The figures
are medians over the rounds, in MiB, and ratios to the reference.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def wait_until(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.02)
    return condition()


def memory_of(pid):
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                figures["rss"] = int(line.split()[1])
    private = 0
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, value = line.partition(":")
            if name == "Pss":
                figures["pss"] = int(value.split()[0])
            elif name in ("Private_Clean", "Private_Dirty"):
                private += int(value.split()[0])
    figures["private"] = private
    return figures


def measure(argv, ready_text, env, log_path, settle):
    with open(log_path, "wb") as log:
        child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
    try:
        if not wait_until(lambda: ready_text in open(log_path, errors="replace").read()):
            sys.exit(f"{argv[0]} did not get ready:\n{open(log_path, errors='replace').read()}")
        time.sleep(settle)
        return memory_of(child.pid)
    finally:
        child.send_signal(signal.SIGTERM)
        child.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--rounds", type=int, default=10)
    parser.add_argument("--settle", type=float, default=1.0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "wine", "dosdevices"))
        os.makedirs(os.path.join(work, "home"))
        address = "unix:path=" + os.path.join(work, "bus")
        with open(os.path.join(work, "bus.conf"), "w") as conf:
            conf.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"\n'
                       ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                       f"<busconfig><type>session</type><listen>{address}</listen>\n"
                       '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                       '<allow eavesdrop="true"/><allow own="*"/></policy>'
                       "</busconfig>\n")
        env = dict(os.environ, HOME=os.path.join(work, "home"), WINEPREFIX=os.path.join(work, "wine"),
                   DBUS_SESSION_BUS_ADDRESS=address, DBUS_SYSTEM_BUS_ADDRESS=address)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        daemon = subprocess.Popen(["dbus-daemon", "--nofork", "--nopidfile", "--config-file=" + os.path.join(work, "bus.conf")],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        udisks = None
        try:
            if not wait_until(lambda: os.path.exists(os.path.join(work, "bus"))):
                sys.exit("dbus-daemon did not start")
            udisks = subprocess.Popen([sys.executable, "-m", "dbusmock", "--system", "-m", "org.freedesktop.UDisks2",
                                       "/org/freedesktop/UDisks2", "org.freedesktop.UDisks2.Mock"],
                                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            busmock = [sys.executable, os.path.join(SOURCE, "tests", "support", "busmock.py")]
            subprocess.run(busmock + ["wait", "org.freedesktop.UDisks2", "system"], env=env, check=True)
            subprocess.run(busmock + ["cd-drive", "cd0", "/dev/null", "0", os.path.join(work, "media")], env=env,
                           check=True)

            programs = [
                ("rivo --watch", [os.path.join(build, "rivo"), "--watch"], "optical drive(s) through udisks2"),
                ("bare D-Bus client", [os.path.join(build, "bench", "bare_bus_client")], "listening"),
            ]
            figures = {name: [] for name, _, _ in programs}
            for _ in range(args.rounds):
                for name, argv, ready in programs:
                    figures[name].append(measure(argv, ready, env, os.path.join(work, "program.log"), args.settle))
        finally:
            if udisks:
                udisks.terminate()
                udisks.wait()
            daemon.terminate()
            daemon.wait()

    medians = {name: {key: statistics.median(f[key] for f in runs) for key in ("rss", "pss", "private")}
               for name, runs in figures.items()}
    reference = medians[programs[-1][0]]
    print(f"medians of {args.rounds} rounds, {args.settle:g} s after each was ready (MiB):")
    print(f"  {'':20} {'resident':>9} {'ratio':>6} {'proportional':>13} {'ratio':>6} {'private':>8} {'ratio':>6}")
    for name, values in medians.items():
        print(f"  {name:20} {values['rss'] / 1024:9.2f} {values['rss'] / reference['rss']:5.2f}x"
              f" {values['pss'] / 1024:13.2f} {values['pss'] / reference['pss']:5.2f}x"
              f" {values['private'] / 1024:8.2f} {values['private'] / reference['private']:5.2f}x")


if __name__ == "__main__":
    main()
