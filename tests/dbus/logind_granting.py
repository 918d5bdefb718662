# SPDX-License-Identifier: MIT
'''logind as it answers a session that may not hold everything off: one that is not
the active session at its seat (ssh, a script) may not hold the lid switch, and the
system's policy can refuse more. It grants an inhibitor only when every part of its
"what" is among the parameter "granted" (a list of names) and refuses it otherwise.
Otherwise python3-dbusmock's own logind template.'''

import dbus

from dbusmock.templates import logind
from dbusmock.templates.logind import BUS_NAME, MAIN_OBJ, MAIN_IFACE, SYSTEM_BUS  # noqa: F401
from dbusmock.templates.logind import ListInhibitors  # noqa: F401


def load(mock, parameters):
    logind.load(mock, parameters)
    mock.granted = set(parameters['granted'])


@dbus.service.method(MAIN_IFACE, in_signature='ssss', out_signature='h')
def Inhibit(self, what, who, why, mode):
    if not set(what.split(':')) <= self.granted:
        raise dbus.exceptions.DBusException('Permission denied',
                                            name='org.freedesktop.DBus.Error.AccessDenied')
    return logind.Inhibit(self, what, who, why, mode)
