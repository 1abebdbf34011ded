#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The editor's save of a new entry with RIVO.DAT holding 10 to 1,000,000
records, whole processes on an X server.

    xvfb-run -a bench/editor_save.py [--build BUILD_DIR] [--runs N] [--records N,N,...]

rivo E starts on a disc that no entry names, so the editor opens for a new
entry; xdotool clicks "Update and Exit" as soon as the editor's window is
there, and the save appends the entry and ends the program. Each round runs
every size once, in turn, and puts the original RIVO.DAT back afterwards.
Figures are medians: the whole run (start, editor, save, end) and the part
from the editor's window appearing to the end (the save and the click's own
delivery), each with its ratio to the 10-record run.

The reference is a bare Qt window doing the same durable replace
(bench/reference/BareSaveWindow.cpp: the file read, a line appended, the
bytes written to a temporary file, fsync, rename, fsync of the folder, the
program ended), clicked the same way in the same rounds. The floor for the
save is writing and syncing the saved file's bytes alone: `dd conv=fsync`
of the file the save made, into a new file in the same folder, run in the
same rounds too. "click to end" runs from the X server
taking the click the editor acted on (sent through XTest) to the end of the
program (its last thread gone, as its pidfd tells the moment it comes), and
is given against that floor.
"""
import ctypes
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from database_records import make_starts
from process_runs import size_arguments

# "Update and Exit" in the editor's client area below its menu bar.
BUTTON = ("140", "248")


class Clicker:
    """Clicks the first button where the pointer is, through XTest."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("no X display to click on")

    def click(self):
        """Returns when the X server has taken the click."""
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)
        return time.perf_counter()


CLICKER = None


def find_window(deadline):
    while time.perf_counter() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", "^Rivo Disk Entry$"], capture_output=True, text=True)
        if found.stdout.strip():
            return found.stdout.split()[0]
        time.sleep(0.002)
    return None


def save_once(command, env):
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    window = find_window(start + 20)
    if window is None:
        child.kill()
        names = subprocess.run(["sh", "-c", "for w in $(xdotool search --name .); do xdotool getwindowname $w; done"],
                               capture_output=True, text=True).stdout
        sys.exit(f"the editor did not open (rivo: {child.poll()}); windows: " + names)
    shown = time.perf_counter()
    clicked = shown
    # The pointer goes to the button first; the click itself is sent through
    # XTest from here, so its time is known to the X server's answer.
    subprocess.run(["xdotool", "mousemove", "--window", window, *BUTTON], capture_output=True)
    # The end is seen the moment it comes: the process's descriptor turns
    # readable once its last thread is gone. (Popen.wait with a timeout polls
    # at doubling intervals, 1, 3, 7, 15, 31 ms after its start, and would
    # give those instead.)
    ended = os.pidfd_open(child.pid)
    watch = select.poll()
    watch.register(ended, select.POLLIN)
    try:
        while True:
            clicked = CLICKER.click()
            if watch.poll(50):
                break
            if time.perf_counter() - start > 30:
                child.kill()
                sys.exit("the save did not end the program")
        end = time.perf_counter()
    finally:
        os.close(ended)
    child.wait()
    # Off the button's place, or the next editor would open under the
    # pointer and show the button's hint as its title.
    subprocess.run(["xdotool", "mousemove", "0", "0"], capture_output=True)
    return end - start, end - shown, end - clicked


def dd_once(source, folder):
    """`dd conv=fsync` of source's bytes into a new file in folder."""
    copy = os.path.join(folder, "dd.copy")
    start = time.perf_counter()
    subprocess.run(["dd", f"if={source}", f"of={copy}", "bs=1M", "conv=fsync", "status=none"], check=True)
    elapsed = time.perf_counter() - start
    os.unlink(copy)
    return elapsed


def main():
    args, rivo, sizes = size_arguments(runs=15)
    global CLICKER
    CLICKER = Clicker()

    with tempfile.TemporaryDirectory() as fixture:
        starts = make_starts(fixture, "NEW.DAT", b"a disc no entry names", sizes)
        envs = {}
        originals = {}
        for records, (database, env) in starts.items():
            envs[records] = env
            originals[records] = (database, database + ".original")
            shutil.copyfile(database, database + ".original")

        whole = {n: [] for n in sizes}
        save = {n: [] for n in sizes}
        click = {n: [] for n in sizes}
        bare = {n: [] for n in sizes}
        floor = {n: [] for n in sizes}
        bare_window = os.path.join(os.path.dirname(rivo), "bench", "bare_save_window")
        for round_number in range(args.runs + 1):
            for records in sizes:
                total, after_window, after_click = save_once([rivo, "E"], envs[records])
                database, original = originals[records]
                if os.path.getsize(database) <= os.path.getsize(original):
                    sys.exit(f"{records} records: the new entry was not saved")
                written = dd_once(database, os.path.dirname(database))
                shutil.copyfile(original, database)
                _, _, bare_click = save_once([bare_window, database], envs[records])
                if os.path.getsize(database) <= os.path.getsize(original):
                    sys.exit(f"{records} records: the bare window saved nothing")
                shutil.copyfile(original, database)
                if round_number >= 1:   # the first round warms the caches
                    whole[records].append(total)
                    save[records].append(after_window)
                    click[records].append(after_click)
                    bare[records].append(bare_click)
                    floor[records].append(written)

    base = sizes[0]
    print(f"rivo E, editor for a new entry, Update and Exit clicked; {args.runs} rounds, medians, against {base} records")
    for records in sizes:
        w = statistics.median(whole[records])
        s = statistics.median(save[records])
        c = statistics.median(click[records])
        f = statistics.median(floor[records])
        b = statistics.median(bare[records])
        print(f"{records:>9} records: whole run {w * 1000:7.1f} ms {w / statistics.median(whole[base]):5.2f}x"
              f"   window to end {s * 1000:7.1f} ms {s / statistics.median(save[base]):5.2f}x"
              f"   click to end {c * 1000:6.1f} ms {c / statistics.median(click[base]):5.2f}x"
              f"   bare window's {b * 1000:6.1f} ms: {c / b:5.2f}x it"
              f"   dd conv=fsync {f * 1000:6.1f} ms: {c / f:5.2f}x it")


if __name__ == "__main__":
    main()
