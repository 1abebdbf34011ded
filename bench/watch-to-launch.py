#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The watcher's reaction: from an x:: link made to the launched program.

    bench/watch-to-launch.py [BUILD_DIR] [RUNS]

A known data disc (an ISO image made with xorriso, whose entry starts
`touch MARKER`) is linked as drive E's x:: entry (a new link renamed over
the old) while `rivo --watch` runs; the figure is the time until MARKER
exists. The reference is the start-up alone: `rivo E` started directly on
the same drive, until MARKER exists. Rounds alternate the two; medians and
their ratio are printed. A third figure checks the burst: 20 re-links 5 ms
apart are one start-up.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build'))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 30
rivo = os.path.join(build, 'rivo')

fixture = tempfile.mkdtemp()
try:
    disc = os.path.join(fixture, 'disc')
    os.makedirs(disc)
    with open(os.path.join(disc, 'GAME.DAT'), 'w') as out:
        out.write('xxxxxxx')
    images = [os.path.join(fixture, name) for name in ('a.iso', 'b.iso')]
    subprocess.run(['xorriso', '-as', 'mkisofs', '-V', 'GAME', '-o', images[0], disc], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.copyfile(images[0], images[1])
    start = os.path.join(fixture, 'start')
    dosdevices = os.path.join(fixture, 'wine', 'dosdevices')
    runtime = os.path.join(fixture, 'run')
    for folder in (start, dosdevices, runtime):
        os.makedirs(folder, mode=0o700)
    marker = os.path.join(fixture, 'launched')
    # The size text of a 7-byte disc: the disc's key is its label and size.
    key = subprocess.run([rivo, '--identify', images[0]], capture_output=True, text=True, check=True).stdout.strip()
    with open(os.path.join(start, 'RIVO.DAT'), 'w', newline='') as out:
        out.write('0,0,"Audio CD","","","","D:\\",""\r\n' + '0,0,"","","","","",""\r\n' * 8)
        out.write('0,0,"Game","touch %s","","",%s\r\n' % (marker, key.split(',', 1)[1]))
    with open(os.path.join(start, 'RIVO.TIP'), 'w', newline='') as out:
        out.write('0,"one",6\r\n' + '0,"tip",0\r\n' * 5)
    env = dict(os.environ, HOME=fixture, WINEPREFIX=os.path.join(fixture, 'wine'), XDG_RUNTIME_DIR=runtime,
               QT_QPA_PLATFORM='offscreen', DBUS_SYSTEM_BUS_ADDRESS='unix:path=/nonexistent',
               DBUS_SESSION_BUS_ADDRESS='unix:path=/nonexistent')
    env.pop('DISPLAY', None)

    def relink(image):
        fresh = os.path.join(dosdevices, 'e::.new')
        os.symlink(image, fresh)
        os.rename(fresh, os.path.join(dosdevices, 'e::'))

    def until_marker(since, limit=5.0):
        while not os.path.exists(marker):
            if time.perf_counter() - since > limit:
                sys.exit('the program was not launched within %g s' % limit)
            time.sleep(0.0005)
        return time.perf_counter() - since

    relink(images[1])
    log = open(os.path.join(fixture, 'watch.log'), 'w')
    watcher = subprocess.Popen([rivo, '--watch'], cwd=start, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=log)
    time.sleep(1.0)
    watched, alone = [], []
    for round in range(runs):
        # A change of the drive's medium a moment after the last: no burst.
        if os.path.exists(marker):
            os.remove(marker)
        time.sleep(0.4)
        since = time.perf_counter()
        relink(images[round % 2])
        watched.append(until_marker(since))
        os.remove(marker)
        since = time.perf_counter()
        subprocess.run([rivo, 'E'], cwd=start, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        alone.append(until_marker(since))

    # A burst of re-links is one start-up.
    os.remove(marker)
    time.sleep(0.4)
    with open(os.path.join(fixture, 'watch.log')) as text:
        before = text.read().count('starting rivo E')
    for i in range(20):
        relink(images[i % 2])
        time.sleep(0.005)
    time.sleep(1.0)
    with open(os.path.join(fixture, 'watch.log')) as text:
        burst = text.read().count('starting rivo E') - before
    watcher.terminate()
    watcher.wait()

    w, a = statistics.median(watched), statistics.median(alone)
    print('x:: link made to the program launched, %d rounds (medians):' % runs)
    print('  rivo --watch    %7.1f ms' % (w * 1000))
    print('  rivo E alone    %7.1f ms   (reference)' % (a * 1000))
    print('  ratio           %7.2fx, the watcher adding %.1f ms' % (w / a, (w - a) * 1000))
    print('  20 re-links 5 ms apart: %d start-up(s)' % burst)
finally:
    shutil.rmtree(fixture, ignore_errors=True)
