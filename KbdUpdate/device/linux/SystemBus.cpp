// SPDX-License-Identifier: MIT
#include "device/linux/SystemBus.h"

#include <cstdarg>

// Opens D-Bus connections and makes blocking method calls through sd-bus, handing each result to
// an owning pointer. A connection from either opener is passed to CallMethod, which builds the
// message, appends the arguments by their type string and waits for the reply.
BusPtr OpenSystemBus() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return nullptr;
    return BusPtr(bus);
}

BusPtr OpenSessionBus() {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0)
        return nullptr;
    return BusPtr(bus);
}

MessagePtr CallMethod(sd_bus* bus, const char* service, const char* path, const char* interface,
                      const char* method, const char* types, ...) {
    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_method_call(bus, &raw, service, path, interface, method) < 0)
        return nullptr;
    const MessagePtr call(raw);
    std::va_list arguments;
    va_start(arguments, types);
    const int appended = sd_bus_message_appendv(call.get(), types, arguments);
    va_end(arguments);
    if (appended < 0)
        return nullptr;
    // The timeout of 0 in the call below selects sd-bus's default.
    sd_bus_message* reply = nullptr;
    // No error object: every failure means the same to the callers, doing without.
    if (sd_bus_call(bus, call.get(), 0, nullptr, &reply) < 0)
        return nullptr;
    return MessagePtr(reply);
}
