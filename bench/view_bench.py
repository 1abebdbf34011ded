#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times a disc image's view against the image itself, in one run.

    view_bench.py BUILD [--runs N] [--megabytes M]

Makes an ISO image holding one file of M MiB (xorriso), then in each round,
in turn:
  - the keeper's start: rivo-keep mounting the image's view and making the
    drive's entries in a scratch Wine prefix, up to its "ready", and the
    whole `rivo --insert E IMAGE` that starts one; against a process that
    does nothing (`true`) started the same way;
  - reading the file whole (1 MiB reads) through a freshly mounted view,
    against reading the same bytes straight from the image file, both with
    the image in the page cache ("warm") and with it evicted first
    (posix_fadvise, "cold"; the view's own cache is new with each mount).
Prints the medians and the view's speed as a share of the image's (1.0: as
fast). Needs FUSE (/dev/fuse) and xorriso.
"""
import argparse
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def evict(path):
    fd = os.open(path, os.O_RDONLY)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)


def read_range(path, start, length):
    fd = os.open(path, os.O_RDONLY)
    began = time.perf_counter()
    done = 0
    while done < length:
        chunk = os.pread(fd, min(1 << 20, length - done), start + done)
        if not chunk:
            break
        done += len(chunk)
    elapsed = time.perf_counter() - began
    os.close(fd)
    if done != length:
        sys.exit(f"read {done} of {length} bytes of {path}")
    return elapsed


def until_ready(argv, env):
    began = time.perf_counter()
    process = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, start_new_session=True)
    line = process.stdout.readline()
    elapsed = time.perf_counter() - began
    if argv[0].endswith("true"):
        process.wait()
        return elapsed, process
    if line != b"ready\n":
        sys.exit(f"{argv[0]} did not get ready: {process.stderr.read().decode()}")
    return elapsed, process


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--megabytes", type=int, default=200)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    keeper, view, rivo = (os.path.join(build, name) for name in ("rivo-keep", "rivo-view", "rivo"))

    scratch = tempfile.mkdtemp(prefix="rivo-view-bench-")
    source = os.path.join(scratch, "disc")
    os.makedirs(source)
    size = args.megabytes << 20
    with open(os.path.join(source, "BIG.BIN"), "wb") as out:
        for _ in range(args.megabytes):
            out.write(os.urandom(1 << 20))
    image = os.path.join(scratch, "bench.iso")
    subprocess.run(["xorriso", "-as", "mkisofs", "-V", "BENCH", "-o", image, source],
                   check=True, capture_output=True)
    os.remove(os.path.join(source, "BIG.BIN"))
    report = subprocess.run(["xorriso", "-indev", image, "-find", "/BIG.BIN", "-exec", "report_lba"],
                            capture_output=True, text=True).stdout
    line = next(l for l in report.splitlines() if l.startswith("File data lba:"))
    start = int(line.split(",")[1]) * 2048

    run = os.path.join(scratch, "run")
    os.makedirs(run, mode=0o700)
    os.makedirs(os.path.join(scratch, "wine", "dosdevices"))
    env = dict(os.environ, XDG_RUNTIME_DIR=run, WINEPREFIX=os.path.join(scratch, "wine"),
               HOME=scratch, DBUS_SESSION_BUS_ADDRESS="",
               DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent")
    mount_point = os.path.join(scratch, "view")
    os.makedirs(mount_point)

    times = {name: [] for name in ("keeper", "insert", "true", "warm image", "warm view", "cold image", "cold view")}
    for _ in range(args.runs):
        elapsed, process = until_ready([keeper, "E", image, "0"], env)
        times["keeper"].append(elapsed)
        process.send_signal(signal.SIGTERM)
        process.wait()
        began = time.perf_counter()
        subprocess.run([rivo, "--insert", "E", image], env=env, check=True, capture_output=True)
        times["insert"].append(time.perf_counter() - began)
        subprocess.run([rivo, "--eject", "E"], env=env, check=True, capture_output=True)
        elapsed, _ = until_ready(["/bin/true"], env)
        times["true"].append(elapsed)

        for state in ("warm", "cold"):
            if state == "warm":
                read_range(image, start, size)
            else:
                evict(image)
            times[state + " image"].append(read_range(image, start, size))
            if state == "cold":
                evict(image)
            _, served = until_ready([view, image, mount_point], env)
            times[state + " view"].append(read_range(os.path.join(mount_point, "BIG.BIN"), 0, size))
            served.send_signal(signal.SIGTERM)
            served.wait()

    median = {name: statistics.median(values) for name, values in times.items()}
    print(f"{args.runs} rounds, a file of {args.megabytes} MiB")
    print(f"keeper: mount and entries   {median['keeper'] * 1000:7.1f} ms")
    print(f"rivo --insert, whole        {median['insert'] * 1000:7.1f} ms")
    print(f"a process doing nothing     {median['true'] * 1000:7.1f} ms")
    for state in ("warm", "cold"):
        image_time, view_time = median[state + " image"], median[state + " view"]
        print(f"{state}: image {size / image_time / 1e6:7.0f} MB/s, view {size / view_time / 1e6:7.0f} MB/s,"
              f" view/image {image_time / view_time:.2f}")
    subprocess.run(["rm", "-rf", scratch])


if __name__ == "__main__":
    main()
