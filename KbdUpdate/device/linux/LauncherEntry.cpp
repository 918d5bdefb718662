// SPDX-License-Identifier: MIT
#include "device/linux/LauncherEntry.h"

namespace {

constexpr char kInterface[] = "com.canonical.Unity.LauncherEntry";
// The docks read the URI, not the path; the path only has to be a valid one.
constexpr char kObjectPath[] = "/com/canonical/unity/launcherentry/KestaKeyboardUpdate";

// One {sv} entry of the properties.
template <typename Value>
int AppendProperty(sd_bus_message* message, const char* name, char type, Value value) {
    const char signature[] = {type, '\0'};
    int result = sd_bus_message_open_container(message, 'e', "sv");
    if (result >= 0)
        result = sd_bus_message_append(message, "s", name);
    if (result >= 0)
        result = sd_bus_message_open_container(message, 'v', signature);
    if (result >= 0)
        result = sd_bus_message_append_basic(message, type, &value);
    if (result >= 0)
        result = sd_bus_message_close_container(message);
    if (result >= 0)
        result = sd_bus_message_close_container(message);
    return result;
}

int AppendProperties(sd_bus_message* message, const LauncherEntryUpdate& update) {
    int result = sd_bus_message_open_container(message, 'a', "{sv}");
    if (result >= 0 && update.progress)
        result = AppendProperty(message, "progress", 'd', *update.progress);
    // sd-bus takes a D-Bus boolean as an int.
    if (result >= 0 && update.progressVisible)
        result = AppendProperty(message, "progress-visible", 'b', int{*update.progressVisible});
    if (result >= 0 && update.urgent)
        result = AppendProperty(message, "urgent", 'b', int{*update.urgent});
    if (result >= 0)
        result = sd_bus_message_close_container(message);
    return result;
}

} // namespace

LauncherEntry::LauncherEntry(const std::string& desktopFileName)
    : m_appUri("application://" + desktopFileName) {}

void LauncherEntry::Send(const LauncherEntryUpdate& update) {
    if (!m_busOpened) {
        m_busOpened = true;
        m_bus = OpenSessionBus();
    }
    if (!m_bus)
        return;
    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_signal(m_bus.get(), &raw, kObjectPath, kInterface, "Update") < 0)
        return;
    const MessagePtr signal(raw);
    if (sd_bus_message_append(signal.get(), "s", m_appUri.c_str()) < 0 ||
        AppendProperties(signal.get(), update) < 0)
        return;
    // Out at once: the window does not run the bus's event loop, and a signal left in
    // the queue would reach the dock only with the next one.
    if (sd_bus_send(m_bus.get(), signal.get(), nullptr) < 0 || sd_bus_flush(m_bus.get()) < 0)
        m_bus.reset();
}
