// SPDX-License-Identifier: MIT
// A D-Bus bus of the test's own in place of the system bus: dbus-daemon with a
// configuration of its own in a fresh temporary directory, its address in
// DBUS_SYSTEM_BUS_ADDRESS (which sd_bus_open_system honours) while the object lives.
// The machine's own buses are never touched. Services on it are python3-dbusmock
// templates: a stock one by name, or a file of tests/dbus by path.
#pragma once

#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

class PrivateSystemBus {
public:
    // Why no private bus with mocks can run here (dbus-daemon or python3-dbusmock
    // missing), or "" when it can.
    static std::string Missing();

    // Throws std::runtime_error when the bus does not come up.
    PrivateSystemBus();
    ~PrivateSystemBus();
    PrivateSystemBus(const PrivateSystemBus&) = delete;
    PrivateSystemBus& operator=(const PrivateSystemBus&) = delete;

    // Starts the template with these parameters (a JSON object) and waits until it owns
    // busName. Throws std::runtime_error when it does not.
    void StartMock(const std::string& busName, const std::string& templateName,
                   const std::string& parametersJson = "{}");
    // The calls the mock owning busName has taken so far, one a line, as dbusmock logs
    // them: "<time> Method <arguments>".
    std::string MockLog(const std::string& busName) const;

private:
    TempDir m_dir;
    std::optional<ChildProcess> m_daemon;
    std::optional<ScopedEnvironment> m_address;
    std::map<std::string, std::unique_ptr<ChildProcess>> m_mocks;
};
