// SPDX-License-Identifier: MIT
// The D-Bus system and session buses through sd-bus, with owners for what sd-bus hands
// out.
#pragma once

#include <memory>
#include <systemd/sd-bus.h>

struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using BusPtr = std::unique_ptr<sd_bus, BusClose>;

struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using MessagePtr = std::unique_ptr<sd_bus_message, MessageUnref>;

// A connection to the system bus (DBUS_SYSTEM_BUS_ADDRESS where set), or null when
// there is none. Machines without a system bus are ordinary (containers, minimal
// installs): the callers then do without the services on it.
BusPtr OpenSystemBus();
// A connection to the user's session bus (DBUS_SESSION_BUS_ADDRESS, or the one in
// XDG_RUNTIME_DIR), or null when there is none: a login without a desktop has none.
BusPtr OpenSessionBus();

// Calls a method and returns its reply, or null when the call fails in any way: the
// service is missing, refuses, or does not answer in time. `types` and the arguments
// after it are as for sd_bus_message_append.
MessagePtr CallMethod(sd_bus* bus, const char* service, const char* path, const char* interface,
                      const char* method, const char* types, ...);
