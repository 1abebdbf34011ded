#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Rivo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Builds and drives a udisks2 stand-in on a python3-dbusmock server.

  busmock.py wait NAME session|system      wait (5 s at most) for NAME on the bus
  busmock.py cd-drive ID DEVICE MEDIA MOUNT  an optical drive with one block
      device (Device = DEVICE, an iso9660 file system); MEDIA 1 or 0; its
      Filesystem.Mount answers MOUNT, fails when MOUNT is "fail", answers
      nothing for 20 s when it is "hang"
  busmock.py loop MOUNT                    Manager.LoopSetup giving loop0,
      whose Filesystem.Mount answers MOUNT (or fails for "fail")
  busmock.py media ID 1|0                  the drive's MediaAvailable changes
"""
import sys
import time

import dbus

MOCK = 'org.freedesktop.DBus.Mock'
ROOT = '/org/freedesktop/UDisks2'
DRIVE = 'org.freedesktop.UDisks2.Drive'
BLOCK = 'org.freedesktop.UDisks2.Block'
FILESYSTEM = 'org.freedesktop.UDisks2.Filesystem'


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
        'IdLabel': '', 'Symlinks': dbus.Array([], signature='ay'),
    }
    filesystem = {'MountPoints': dbus.Array([], signature='ay')}
    root.AddObject(path, BLOCK, props, [], dbus_interface=MOCK)
    block = dbus.SystemBus().get_object('org.freedesktop.UDisks2', path)
    block.AddProperties(FILESYSTEM, filesystem, dbus_interface=MOCK)
    block.AddMethod(FILESYSTEM, 'Mount', 'a{sv}', 's', mount_code(mount), dbus_interface=MOCK)
    announce(root, path, {BLOCK: props, FILESYSTEM: filesystem})


def main(argv):
    command = argv[1]
    if command == 'wait':
        bus = bus_named(argv[3])
        for _ in range(250):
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
        loop = ROOT + '/block_devices/loop0'
        add_block(root, loop, '/dev/loop0', '/', argv[2])
        root.AddObject(ROOT + '/Manager', 'org.freedesktop.UDisks2.Manager', {'Version': '2.9.4'}, [
            ('LoopSetup', 'ha{sv}', 'o', 'ret = dbus.ObjectPath(%r)' % loop),
        ], dbus_interface=MOCK)
    elif command == 'media':
        drive = system.get_object('org.freedesktop.UDisks2', ROOT + '/drives/' + argv[2])
        drive.UpdateProperties(DRIVE, {'MediaAvailable': argv[3] == '1'}, dbus_interface=MOCK)
    else:
        print('unknown command', command, file=sys.stderr)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
