# SPDX-License-Identifier: MIT
'''logind as it answers a session that is not the active one at its seat (ssh, a
script): it grants a sleep inhibitor but refuses one that also takes idle and the lid
switch. Otherwise python3-dbusmock's own logind template.'''

import dbus

from dbusmock.templates import logind
from dbusmock.templates.logind import BUS_NAME, MAIN_OBJ, MAIN_IFACE, SYSTEM_BUS  # noqa: F401
from dbusmock.templates.logind import ListInhibitors, load  # noqa: F401


@dbus.service.method(MAIN_IFACE, in_signature='ssss', out_signature='h')
def Inhibit(self, what, who, why, mode):
    if what != 'sleep':
        raise dbus.exceptions.DBusException('Permission denied',
                                            name='org.freedesktop.DBus.Error.AccessDenied')
    return logind.Inhibit(self, what, who, why, mode)
