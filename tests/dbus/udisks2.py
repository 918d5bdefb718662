# SPDX-License-Identifier: MIT
'''UDisks2 with one block device that carries a filesystem, for the tests of mounting
and of labels.

Parameters:
  device        the block device's path, e.g. "/dev/loop3"
  device_number its device number (st_rdev)
  label         the filesystem's label as UDisks2 reads it (IdLabel)
  type          its type as UDisks2 detects it (IdType; default "vfat", the keyboard's,
                which the simulated keyboard stands for although its volume is ext4)
  mount_points  where it is mounted already (default: nowhere)
  mount_answer  how Filesystem.Mount answers (default "mounted"):
                  "mounted"           mounts and returns the mount point
                  "refused"           fails as polkit's "no" makes it fail
                  "already_mounted"   mounts, then fails with AlreadyMounted, as when the
                                      desktop's automounter was faster
                  "reported_elsewhere" mounts, but returns another directory, which
                                      holds a VARARIVE.SYS of its own

Filesystem.Mount mounts the device on a fresh directory with mount(8), as root, the
way UDisks2 would; Filesystem.Unmount undoes it.'''

import os
import shutil
import subprocess
import tempfile

import dbus

from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.UDisks2'
MAIN_OBJ = '/org/freedesktop/UDisks2'
MAIN_IFACE = 'org.freedesktop.UDisks2.Manager'
SYSTEM_BUS = True
IS_OBJECT_MANAGER = True

BLOCK_IFACE = 'org.freedesktop.UDisks2.Block'
FILESYSTEM_IFACE = 'org.freedesktop.UDisks2.Filesystem'


def as_bytes(path):
    # UDisks2 sends paths as zero-terminated byte arrays.
    return dbus.Array([dbus.Byte(b) for b in os.fsencode(path) + b'\0'], signature='y')


def load(mock, parameters):
    mock.AddProperties(MAIN_IFACE, {'Version': '2.9.4'})
    device = parameters['device']
    path = MAIN_OBJ + '/block_devices/' + os.path.basename(device)
    mock.AddObject(path, BLOCK_IFACE, {
        'Device': as_bytes(device),
        'PreferredDevice': as_bytes(device),
        'DeviceNumber': dbus.UInt64(parameters['device_number']),
        'IdLabel': parameters['label'],
        'IdUsage': 'filesystem',
        'IdType': parameters.get('type', 'vfat'),
        'HintIgnore': False,
    }, [])
    block = mockobject.objects[path]
    block.AddProperties(FILESYSTEM_IFACE, {
        'MountPoints': dbus.Array([as_bytes(p) for p in parameters.get('mount_points', [])],
                                  signature='ay'),
    })
    answer = parameters.get('mount_answer', 'mounted')
    decoys = []

    def mount(self, options):
        if answer == 'refused':
            raise dbus.exceptions.DBusException(
                'Not authorized to perform operation',
                name='org.freedesktop.UDisks2.Error.NotAuthorized')
        target = tempfile.mkdtemp(prefix='kesta-udisks-')
        # mount(8) finds the filesystem's real type itself.
        subprocess.run(['mount', '-o', 'noatime', device, target], check=True)
        self.UpdateProperties(FILESYSTEM_IFACE, {'MountPoints': dbus.Array([as_bytes(target)],
                                                                           signature='ay')})
        if answer == 'already_mounted':
            raise dbus.exceptions.DBusException(
                'Device is already mounted at `%s\'.' % target,
                name='org.freedesktop.UDisks2.Error.AlreadyMounted')
        if answer == 'reported_elsewhere':
            decoy = tempfile.mkdtemp(prefix='kesta-udisks-decoy-')
            with open(os.path.join(decoy, 'VARARIVE.SYS'), 'wb') as mailbox:
                mailbox.write(bytes(4096))
            decoys.append(decoy)
            return decoy
        return target

    def unmount(self, options):
        for point in self.Get(FILESYSTEM_IFACE, 'MountPoints'):
            target = bytes(point).rstrip(b'\0').decode()
            subprocess.run(['umount', target], check=True)
            os.rmdir(target)
        self.UpdateProperties(FILESYSTEM_IFACE, {'MountPoints': dbus.Array([], signature='ay')})
        while decoys:
            shutil.rmtree(decoys.pop())

    block.AddMethod(FILESYSTEM_IFACE, 'Mount', 'a{sv}', 's', mount)
    block.AddMethod(FILESYSTEM_IFACE, 'Unmount', 'a{sv}', '', unmount)
