#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds and drives a udisks2 stand-in on a python3-dbusmock server.

  busmock.py wait NAME session|system      wait (30 s at most: a busy machine
      starts a Python server slowly) for NAME on the bus
  busmock.py cd-drive ID DEVICE MEDIA MOUNT  an optical drive with one block
      device (Device = DEVICE, an iso9660 file system); MEDIA 1 or 0; its
      Filesystem.Mount answers MOUNT, fails when MOUNT is "fail", answers
      nothing for 20 s when it is "hang"; its Filesystem.Unmount empties
      its mount points
  busmock.py loop MOUNT                    the idle loop devices loop0 and
      loop1, listed as udisks2 lists them, and Manager.LoopSetup, which sets
      up the first idle one over the image; its file system appears 100 ms
      later, and its Filesystem.Mount answers MOUNT (or fails for "fail"),
      where "{name}" stands for the image's name without its extension
  busmock.py loops                         prints each loop device's backing
      file ("-" when idle) and its mount points, one line each
  busmock.py media ID 1|0                  the drive's MediaAvailable changes
  busmock.py swap ID LABEL UUID            another disc in the drive with no
      empty phase, as udisksd tells it after the drive's change uevent: the
      block device's IdLabel and IdUUID change, MediaAvailable stays true

The loop devices behave as the kernel's do under udisks2: one with
autoclear set is detached at its last close, which for a device not mounted
is at once (the probe of its file system closes it); a mounted one goes at
its unmount, which, as the kernel's, fails with "target is busy" while a
process has its current folder in the mount. The functions below "Inside the mock server" run in the
python3-dbusmock process, called from the mocked methods.
"""
import os
import sys
import time

import dbus

MOCK = 'org.freedesktop.DBus.Mock'
ROOT = '/org/freedesktop/UDisks2'
DRIVE = 'org.freedesktop.UDisks2.Drive'
BLOCK = 'org.freedesktop.UDisks2.Block'
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'
LOOP = 'org.freedesktop.UDisks2.Loop'
HERE = os.path.dirname(os.path.abspath(__file__))


def bus_named(which):
    return dbus.SystemBus() if which == 'system' else dbus.SessionBus()


def byte_string(text):
    return dbus.Array([dbus.Byte(b) for b in text.encode() + b'\0'], signature='y')


def mount_code(mount):
    if mount == 'hang':
        return "__import__('time').sleep(20); ret = ''"
    if mount == 'fail':
        return ("raise dbus.exceptions.DBusException('Not authorized to mount this disc', "
                "name='org.freedesktop.UDisks2.Error.NotAuthorized')")
    point = repr(list(mount.encode() + b'\0'))
    return ("self.UpdateProperties('%s', {'MountPoints': dbus.Array([dbus.Array([dbus.Byte(b) for b in %s], "
            "signature='y')], signature='ay')}); ret = %r" % (FILESYSTEM, point, mount))


def announce(root, path, interfaces):
    """InterfacesAdded, which udisks2 sends for every object it lists anew."""
    listed = dbus.Dictionary({name: dbus.Dictionary(props, signature='sv') for name, props in interfaces.items()},
                             signature='sa{sv}')
    root.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesAdded', 'oa{sa{sv}}',
                    [dbus.ObjectPath(path), listed], dbus_interface=MOCK)


def add_block(root, path, device, drive, mount):
    props = {
        'Device': byte_string(device), 'PreferredDevice': byte_string(device),
        'Drive': dbus.ObjectPath(drive), 'IdUsage': 'filesystem', 'IdType': 'iso9660',
        'IdLabel': '', 'IdUUID': '', 'Symlinks': dbus.Array([], signature='ay'),
    }
    filesystem = {'MountPoints': dbus.Array([], signature='ay')}
    root.AddObject(path, BLOCK, props, [], dbus_interface=MOCK)
    block = dbus.SystemBus().get_object('org.freedesktop.UDisks2', path)
    block.AddProperties(FILESYSTEM, filesystem, dbus_interface=MOCK)
    block.AddMethod(FILESYSTEM, 'Mount', 'a{sv}', 's', mount_code(mount), dbus_interface=MOCK)
    block.AddMethod(FILESYSTEM, 'Unmount', 'a{sv}', '',
                    "self.UpdateProperties('%s', {'MountPoints': dbus.Array([], signature='ay')})" % FILESYSTEM,
                    dbus_interface=MOCK)
    announce(root, path, {BLOCK: props, FILESYSTEM: filesystem})


def text_of(value):
    return bytes(bytearray(value)).rstrip(b'\0').decode('utf-8', 'surrogateescape')


def server_call(function, *extra):
    """Mock method code that runs FUNCTION of this file inside the server."""
    return ("import sys; sys.path.insert(0, %r) if %r not in sys.path else None; import busmock; "
            "ret = busmock.%s(self, objects, args%s)" % (HERE, HERE, function, ''.join(', %r' % e for e in extra)))


def add_idle_loop(root, path, device):
    props = {
        'Device': byte_string(device), 'PreferredDevice': byte_string(device),
        'Drive': dbus.ObjectPath('/'), 'IdUsage': '', 'IdType': '', 'IdLabel': '',
        'Size': dbus.UInt64(0), 'ReadOnly': False, 'Symlinks': dbus.Array([], signature='ay'),
    }
    loop = {'BackingFile': byte_string(''), 'Autoclear': False, 'SetupByUID': dbus.UInt32(0)}
    root.AddObject(path, BLOCK, props, [], dbus_interface=MOCK)
    block = dbus.SystemBus().get_object('org.freedesktop.UDisks2', path)
    block.AddProperties(LOOP, loop, dbus_interface=MOCK)
    block.AddMethod(LOOP, 'SetAutoclear', 'ba{sv}', '', server_call('server_set_autoclear'), dbus_interface=MOCK)
    block.AddMethod(LOOP, 'Delete', 'a{sv}', '', server_call('server_delete'), dbus_interface=MOCK)
    announce(root, path, {BLOCK: props, LOOP: loop})


# Inside the mock server ---------------------------------------------------

def server_loop_setup(_self, objects, args, mount):
    """Manager.LoopSetup: the first idle loop device, over the file handed in."""
    from gi.repository import GLib
    fd = args[0].take()
    try:
        backing = os.readlink('/proc/self/fd/%d' % fd)
        size = os.fstat(fd).st_size
    finally:
        os.close(fd)
    for path in sorted(objects):
        loop = objects[path]
        if LOOP in loop.props and not text_of(loop.props[LOOP]['BackingFile']):
            break
    else:
        raise dbus.exceptions.DBusException('No free loop device', name='org.freedesktop.UDisks2.Error.Failed')
    loop.UpdateProperties(LOOP, {'BackingFile': byte_string(backing), 'SetupByUID': dbus.UInt32(os.getuid())})
    loop.UpdateProperties(BLOCK, {'Size': dbus.UInt64(size), 'ReadOnly': dbus.Boolean(True)})
    GLib.timeout_add(100, server_probed, loop, path, backing, mount)
    return dbus.ObjectPath(path)


def server_probed(loop, path, backing, mount):
    """udev has probed the loop device: its file system is listed."""
    if text_of(loop.props[LOOP]['BackingFile']) != backing:
        return False  # detached before the probe
    loop.UpdateProperties(BLOCK, {'IdUsage': 'filesystem', 'IdType': 'iso9660'})
    filesystem = {'MountPoints': dbus.Array([], signature='ay')}
    loop.AddProperties(FILESYSTEM, filesystem)
    name = os.path.splitext(os.path.basename(backing))[0]
    loop.AddMethod(FILESYSTEM, 'Mount', 'a{sv}', 's', mount_code(mount.replace('{name}', name)))
    loop.AddMethod(FILESYSTEM, 'Unmount', 'a{sv}', '', server_call('server_unmount'))
    loop.object_manager.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesAdded', 'oa{sa{sv}}',
                                   [dbus.ObjectPath(path), {FILESYSTEM: filesystem}])
    return False


def server_detach(loop):
    """The kernel detaches the loop device: udisks2 lists it idle again."""
    path = loop.path
    loop.UpdateProperties(LOOP, {'BackingFile': byte_string(''), 'Autoclear': dbus.Boolean(False)})
    loop.UpdateProperties(BLOCK, {'Size': dbus.UInt64(0), 'IdUsage': '', 'IdType': ''})
    if FILESYSTEM in loop.props:
        del loop.props[FILESYSTEM]
        del loop.methods[FILESYSTEM]
        loop.object_manager.EmitSignal('org.freedesktop.DBus.ObjectManager', 'InterfacesRemoved', 'oas',
                                       [dbus.ObjectPath(path), [FILESYSTEM]])


def mounted(loop):
    return FILESYSTEM in loop.props and len(loop.props[FILESYSTEM]['MountPoints']) > 0


def server_set_autoclear(loop, _objects, args):
    """Loop.SetAutoclear: a device not mounted has had its last close."""
    if not text_of(loop.props[LOOP]['BackingFile']):
        raise dbus.exceptions.DBusException('No such loop device', name='org.freedesktop.UDisks2.Error.Failed')
    loop.UpdateProperties(LOOP, {'Autoclear': dbus.Boolean(bool(args[0]))})
    if args[0] and not mounted(loop):
        from gi.repository import GLib
        GLib.timeout_add(30, lambda: server_detach(loop) or False)


def server_delete(loop, _objects, _args):
    """Loop.Delete: detached at once (a mounted one is refused)."""
    if mounted(loop):
        raise dbus.exceptions.DBusException('Device is mounted', name='org.freedesktop.UDisks2.Error.DeviceBusy')
    server_detach(loop)


def busy(point):
    """Whether a process has its current folder in the mount."""
    for pid in os.listdir('/proc'):
        try:
            cwd = os.readlink('/proc/%s/cwd' % pid) if pid.isdigit() else ''
        except OSError:
            continue
        if cwd and (cwd == point or cwd.startswith(point + '/')):
            return True
    return False


def server_unmount(loop, _objects, _args):
    for point in loop.props[FILESYSTEM]['MountPoints']:
        if busy(text_of(point)):
            raise dbus.exceptions.DBusException('Error unmounting %s: target is busy' % text_of(point),
                                                name='org.freedesktop.UDisks2.Error.DeviceBusy')
    loop.UpdateProperties(FILESYSTEM, {'MountPoints': dbus.Array([], signature='ay')})
    if loop.props[LOOP]['Autoclear']:
        server_detach(loop)


def main(argv):
    command = argv[1]
    if command == 'wait':
        bus = bus_named(argv[3])
        for _ in range(1500):
            if bus.name_has_owner(argv[2]):
                return 0
            time.sleep(0.02)
        return 1
    system = dbus.SystemBus()
    root = system.get_object('org.freedesktop.UDisks2', ROOT)
    if command == 'cd-drive':
        ident, device, media, mount = argv[2:6]
        drive = ROOT + '/drives/' + ident
        props = {
            'Optical': True, 'MediaRemovable': True, 'MediaAvailable': media == '1',
            'MediaChangeDetected': True, 'Ejectable': True,
            'MediaCompatibility': dbus.Array(['optical_cd'], signature='s'),
        }
        root.AddObject(drive, DRIVE, props, [], dbus_interface=MOCK)
        announce(root, drive, {DRIVE: props})
        add_block(root, ROOT + '/block_devices/' + ident, device, drive, mount)
    elif command == 'loop':
        for n in (0, 1):
            add_idle_loop(root, ROOT + '/block_devices/loop%d' % n, '/dev/loop%d' % n)
        root.AddObject(ROOT + '/Manager', 'org.freedesktop.UDisks2.Manager', {'Version': '2.9.4'}, [
            ('LoopSetup', 'ha{sv}', 'o', server_call('server_loop_setup', argv[2])),
        ], dbus_interface=MOCK)
    elif command == 'loops':
        listed = root.GetManagedObjects(dbus_interface='org.freedesktop.DBus.ObjectManager')
        for path in sorted(listed):
            if LOOP in listed[path]:
                points = [text_of(p) for p in listed[path].get(FILESYSTEM, {}).get('MountPoints', [])]
                print(path.rsplit('/', 1)[1], text_of(listed[path][LOOP]['BackingFile']) or '-', *points)
    elif command == 'media':
        drive = system.get_object('org.freedesktop.UDisks2', ROOT + '/drives/' + argv[2])
        drive.UpdateProperties(DRIVE, {'MediaAvailable': argv[3] == '1'}, dbus_interface=MOCK)
    elif command == 'swap':
        block = system.get_object('org.freedesktop.UDisks2', ROOT + '/block_devices/' + argv[2])
        block.UpdateProperties(BLOCK, {'IdLabel': argv[3], 'IdUUID': argv[4]}, dbus_interface=MOCK)
    else:
        print('unknown command', command, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
