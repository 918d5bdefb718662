// SPDX-License-Identifier: MIT
// A session bus of the test's own, for what the window tells the desktop: dbus-daemon
// --session listening in a fresh temporary directory, its address in
// DBUS_SESSION_BUS_ADDRESS while the object lives. The user's own session bus is never
// touched. LauncherEntryListener reads the launcher entry's signals on it as a dock does.
#pragma once

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <memory>
#include <optional>
#include <string>
#include <systemd/sd-bus.h>
#include <vector>

class PrivateSessionBus {
public:
    // Throws std::runtime_error when the bus does not come up.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    const std::string& Address() const { return m_addressText; }

private:
    TempDir m_dir;
    std::optional<ChildProcess> m_daemon;
    std::string m_addressText;
    std::optional<ScopedEnvironment> m_address;
};

// One com.canonical.Unity.LauncherEntry Update as a dock reads it.
struct LauncherEntrySignal {
    std::string path;
    std::string appUri;
    // The properties in the order sent, e.g. "progress=0.25 progress-visible=true".
    std::string properties;
};

// A client of the bus with a match on the launcher entry's interface, as the docks
// have: it receives every signal of that interface sent after it was made.
class LauncherEntryListener {
public:
    // Throws std::runtime_error when it cannot connect.
    explicit LauncherEntryListener(const std::string& address);
    ~LauncherEntryListener();
    LauncherEntryListener(const LauncherEntryListener&) = delete;
    LauncherEntryListener& operator=(const LauncherEntryListener&) = delete;

    // The signals received so far, after waiting (20 s at most) until one whose
    // properties are `last` has arrived.
    const std::vector<LauncherEntrySignal>& ReadThrough(const std::string& last);

private:
    static int OnSignal(sd_bus_message* message, void* listener, sd_bus_error*);

    sd_bus* m_bus = nullptr;
    sd_bus_slot* m_match = nullptr;
    std::vector<LauncherEntrySignal> m_signals;
};
