// SPDX-License-Identifier: MIT
#include "PrivateSessionBus.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

constexpr char kDaemon[] = "/usr/bin/dbus-daemon";
// Selects by interface alone; OnSignal then picks out the Update signals.
constexpr char kMatch[] = "type='signal',interface='com.canonical.Unity.LauncherEntry'";

// One variant's value as text; the launcher entry's properties are doubles and booleans.
std::string VariantText(sd_bus_message* message) {
    char type = 0;
    const char* contents = nullptr;
    // A variant is entered by the signature of its contents, which the peek supplies.
    if (sd_bus_message_peek_type(message, &type, &contents) < 0 || type != 'v' ||
        sd_bus_message_enter_container(message, 'v', contents) < 0)
        return "?";
    std::string text = "?";
    if (std::string(contents) == "d") {
        double value = 0;
        if (sd_bus_message_read_basic(message, 'd', &value) >= 0) {
            // %g drops trailing zeros: 0.25 becomes "0.25" but 1.0 becomes "1". The text a test
            // gives ReadThrough has to be written the same way.
            char number[32];
            std::snprintf(number, sizeof number, "%g", value);
            text = number;
        }
    } else if (std::string(contents) == "b") {
        // sd-bus stores a D-Bus boolean in an int; a bool here would be too small for what it
        // writes.
        int value = 0;
        if (sd_bus_message_read_basic(message, 'b', &value) >= 0)
            text = value ? "true" : "false";
    } else {
        // The value is skipped, not left unread, because a container can be exited only at its
        // end. A string shows as "<s>".
        sd_bus_message_skip(message, contents);
        text = std::string("<") + contents + ">";
    }
    sd_bus_message_exit_container(message);
    return text;
}

std::string PropertiesText(sd_bus_message* message) {
    std::string text;
    if (sd_bus_message_enter_container(message, 'a', "{sv}") < 0)
        return "<no a{sv}>";
    // Entering returns 0 after the last entry and a negative number on an error; both end the
    // loop, and the text gathered so far is kept.
    while (sd_bus_message_enter_container(message, 'e', "sv") > 0) {
        const char* name = nullptr;
        if (sd_bus_message_read_basic(message, 's', &name) < 0)
            break;
        text += (text.empty() ? "" : " ") + std::string(name) + "=" + VariantText(message);
        sd_bus_message_exit_container(message);
    }
    sd_bus_message_exit_container(message);
    return text;
}

} // namespace

PrivateSessionBus::PrivateSessionBus() {
    m_daemon.emplace(std::vector<std::string>{kDaemon, "--session",
                                              "--address=unix:path=" + (m_dir / "bus").string(),
                                              "--nofork", "--nopidfile", "--print-address"},
                     ChildOptions{.output = ChildStream::piped});
    // Blocks until the daemon prints its address. An empty line is taken as a failed start.
    m_addressText = m_daemon->ReadLine();
    if (m_addressText.empty())
        throw std::runtime_error("dbus-daemon did not start (its message is above)");
    m_address.emplace("DBUS_SESSION_BUS_ADDRESS", m_addressText);
}

PrivateSessionBus::~PrivateSessionBus() {
    // The variable is restored before the daemon stops, so that it does not name a bus that is
    // gone.
    m_address.reset();
    m_daemon.reset();
}

// The steps run in this order and stop at the first failure. Adding the match waits for the
// daemon's answer, so signals sent once the constructor has returned are not missed. The match
// keeps `this`, which therefore must not move.
LauncherEntryListener::LauncherEntryListener(const std::string& address) {
    if (sd_bus_new(&m_bus) < 0 || sd_bus_set_address(m_bus, address.c_str()) < 0 ||
        sd_bus_set_bus_client(m_bus, 1) < 0 || sd_bus_start(m_bus) < 0 ||
        sd_bus_add_match(m_bus, &m_match, kMatch, OnSignal, this) < 0) {
        // The destructor does not run for a constructor that throws, so the connection is released
        // here.
        sd_bus_flush_close_unref(m_bus);
        throw std::runtime_error("no connection to the private session bus at " + address);
    }
}

LauncherEntryListener::~LauncherEntryListener() {
    // The slot holds a reference to the bus, so it goes first.
    sd_bus_slot_unref(m_match);
    sd_bus_flush_close_unref(m_bus);
}

// Runs inside sd_bus_process, on the thread that calls ReadThrough, so m_signals needs no lock.
// The arguments must be read in the order sent: the URI, then the properties.
int LauncherEntryListener::OnSignal(sd_bus_message* message, void* listener, sd_bus_error*) {
    if (!sd_bus_message_is_signal(message, "com.canonical.Unity.LauncherEntry", "Update"))
        return 0;
    LauncherEntrySignal signal;
    signal.path = sd_bus_message_get_path(message);
    const char* uri = nullptr;
    if (sd_bus_message_read_basic(message, 's', &uri) >= 0)
        signal.appUri = uri;
    signal.properties = PropertiesText(message);
    static_cast<LauncherEntryListener*>(listener)->m_signals.push_back(std::move(signal));
    return 0;
}

const std::vector<LauncherEntrySignal>&
LauncherEntryListener::ReadThrough(const std::string& last) {
    // Signals are taken in only while this function processes the bus. They add up over calls, so
    // a `last` that came earlier ends the wait at once. A timeout or a lost connection does not
    // throw: the caller gets what has arrived and must check it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto arrived = [&] {
        for (const LauncherEntrySignal& signal : m_signals)
            if (signal.properties == last)
                return true;
        return false;
    };
    while (!arrived() && std::chrono::steady_clock::now() < deadline) {
        const int processed = sd_bus_process(m_bus, nullptr);
        if (processed < 0)
            break;
        // 0 means nothing was pending. The wait is in microseconds, so it lasts at most 0.1 s
        // before the deadline is looked at again.
        if (processed == 0)
            sd_bus_wait(m_bus, 100'000);
    }
    // Whatever else is already here.
    while (sd_bus_process(m_bus, nullptr) > 0) {
    }
    return m_signals;
}
