#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up of rivo on a known data disc with RIVO.DAT holding 10 to
1,000,000 records, whole processes side by side.

    bench/database_records.py [--build BUILD_DIR] [--runs N] [--records N,N,...] [--against OTHER_BUILD_DIR]

Each RIVO.DAT holds the nine fixed records, then entries of about 55 bytes a
line; the disc's entry is the last, so the lookup reads every record. Each
round runs every size once, in turn, so a busy machine slows all alike. The
figures are medians: wall time and its ratio to the 10-record run, peak
memory (maximum resident set), its ratio to the 10-record run's and what it
holds above that run as a multiple of the file's size. With --against, the
rivo of another build (an earlier commit, say) runs in the same rounds, each
against its own 10-record run. Then, where valgrind is installed, the
instructions each start-up executes as callgrind counts them (the same
whatever else the machine does), against the first size.
"""
import os
import shutil
import statistics
import subprocess
import tempfile

from process_runs import run_once, size_arguments

HERE = os.path.dirname(os.path.abspath(__file__))


def instructions(argv, env):
    """What argv executes, as bench/instructions.sh counts it."""
    script = f'source "{HERE}/instructions.sh"; instructions "$@"'
    out = subprocess.run(["bash", "-c", script, "bash", *argv], env=env, capture_output=True, text=True)
    return int(out.stdout.strip()) if out.stdout.strip() else None


def write_database(path, records):
    with open(path, "wb") as out:
        out.write(b'0,0,"Audio CD","","","","D:\\",""\r\n')
        for _ in range(8):
            out.write(b'0,0,"","","","","",""\r\n')
        lines = []
        for n in range(10, records):
            lines.append(b'0,2,"Disc %d","E:\\S.EXE","","","L%d"," %d"\r\n' % (n, n, n * 17))
            if len(lines) == 10000:
                out.write(b"".join(lines))
                lines = []
        out.write(b"".join(lines))
        out.write(b'0,0,"Game","true","","",""," 7"\r\n')


def make_starts(fixture, disc_file, disc_bytes, sizes):
    """Drive E (a folder holding one file) in a Wine prefix, and a start
    folder for each size with its RIVO.DAT and RIVO.TIP; returns each size's
    (RIVO.DAT path, environment for rivo)."""
    os.makedirs(os.path.join(fixture, "disc"))
    os.makedirs(os.path.join(fixture, "wine", "dosdevices"))
    os.makedirs(os.path.join(fixture, "home"))
    with open(os.path.join(fixture, "disc", disc_file), "wb") as disc:
        disc.write(disc_bytes)
    os.symlink(os.path.join(fixture, "disc"), os.path.join(fixture, "wine", "dosdevices", "e:"))
    starts = {}
    for records in sizes:
        start = os.path.join(fixture, f"start{records}")
        os.makedirs(start)
        database = os.path.join(start, "RIVO.DAT")
        write_database(database, records)
        with open(os.path.join(start, "RIVO.TIP"), "wb") as tips:
            tips.write(b'0,"one",6\r\n' + b'0,"tip",0\r\n' * 5)
        env = dict(os.environ, HOME=os.path.join(fixture, "home"), WINEPREFIX=os.path.join(fixture, "wine"),
                   RIVO_HOME=start)
        starts[records] = (database, env)
    return starts


def main():
    args, rivo, sizes = size_arguments(runs=20, extra=[("--against", None)])
    programs = {"rivo": rivo}
    if args.against:
        programs["against"] = os.path.join(os.path.abspath(args.against), "rivo")

    with tempfile.TemporaryDirectory() as fixture:
        starts = make_starts(fixture, "GAME.DAT", b"xxxxxxx", sizes)
        file_sizes = {n: os.path.getsize(database) for n, (database, _) in starts.items()}
        envs = {}
        for records, (_, env) in starts.items():
            env.setdefault("QT_QPA_PLATFORM", "offscreen")
            envs[records] = env

        wall = {(name, n): [] for name in programs for n in sizes}
        peak = {(name, n): [] for name in programs for n in sizes}
        for round_number in range(args.runs + 2):
            for records in sizes:
                for name, program in programs.items():
                    run = run_once([program, "E"], envs[records])
                    if round_number >= 2:   # the first two rounds warm the caches
                        wall[name, records].append(run.wall)
                        peak[name, records].append(run.peak)
        counts = {n: instructions([rivo, "E"], envs[n]) if shutil.which("valgrind") else None for n in sizes}

    base = sizes[0]
    for name, program in programs.items():
        base_wall = statistics.median(wall[name, base])
        base_peak = statistics.median(peak[name, base])
        print(f"start-up of {program} E, {args.runs} rounds, medians, against {base} records")
        for records in sizes:
            w = statistics.median(wall[name, records])
            p = statistics.median(peak[name, records])
            above = (p - base_peak) / file_sizes[records]
            print(f"{records:>9} records {file_sizes[records] / 2**20:7.2f} MiB: wall {w * 1000:7.2f} ms {w / base_wall:5.2f}x"
                  f"   peak {p / 2**20:7.2f} MiB {p / base_peak:5.2f}x, {above:5.2f}x the file above {base} records")

    if all(counts.values()):
        print(f"instructions (callgrind), against {base} records:")
        for records in sizes:
            print(f"{records:>9} records: {counts[records] / 1e6:8.2f} M {counts[records] / counts[base]:6.3f}x")


if __name__ == "__main__":
    main()
