// SPDX-License-Identifier: MIT
#include "PrivateSystemBus.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <systemd/sd-bus.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr char kDaemon[] = "/usr/bin/dbus-daemon";
constexpr char kSocketName[] = "system_bus_socket";

// Everyone may connect, own any name and call anything: the bus holds nothing but
// the test's mocks. The directory and the socket are open to others too, for the
// tests that run steps as an unprivileged user.
std::string Configuration(const std::filesystem::path& socket) {
    return R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=)" +
           socket.string() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
)";
}

// Asks over a new connection to the bus named in DBUS_SYSTEM_BUS_ADDRESS, so the constructor must
// have set that first. No credentials are requested, only whether the name has an owner. A failed
// connection counts as not owned, which makes StartMock try again.
bool NameOwned(const std::string& busName) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return false;
    const int owned = sd_bus_get_name_creds(bus, busName.c_str(), 0, nullptr);
    sd_bus_flush_close_unref(bus);
    return owned >= 0;
}

} // namespace

std::string PrivateSystemBus::Missing() {
    if (::access(kDaemon, X_OK) != 0)
        return std::string(kDaemon) + " is missing (Debian package dbus-daemon)";
    const std::string probe =
        std::string(KESTA_DBUSMOCK_PYTHON) + " -c 'import dbusmock' 2>/dev/null";
    // The shell's status is nonzero both when the interpreter is absent and when the import fails,
    // so one message covers both.
    if (std::system(probe.c_str()) != 0)
        return std::string("python3-dbusmock is missing for ") + KESTA_DBUSMOCK_PYTHON;
    return {};
}

PrivateSystemBus::PrivateSystemBus() {
    // Mode 0711: other users can reach the socket by its path but cannot list the directory.
    std::filesystem::permissions(m_dir.Path(), std::filesystem::perms::owner_all |
                                                   std::filesystem::perms::group_exec |
                                                   std::filesystem::perms::others_exec);
    const std::filesystem::path socket = m_dir / kSocketName;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the daemon reads it.
    std::ofstream(m_dir / "bus.conf") << Configuration(socket);
    m_daemon.emplace(std::vector<std::string>{kDaemon,
                                              "--config-file=" + (m_dir / "bus.conf").string(),
                                              "--nofork", "--nopidfile", "--print-address"},
                     ChildOptions{.output = ChildStream::piped});
    const std::string address = m_daemon->ReadLine();
    if (address.empty())
        throw std::runtime_error("dbus-daemon did not start (its message is above)");
    // The socket exists only once the daemon listens, so this has to follow the ReadLine above.
    // Connecting to a Unix socket takes write permission, which the umask may have withheld from
    // other users.
    std::filesystem::permissions(socket, std::filesystem::perms::all);
    m_address.emplace("DBUS_SYSTEM_BUS_ADDRESS", address);
}

PrivateSystemBus::~PrivateSystemBus() {
    // The mocks are clients of the daemon, so they are stopped while it still runs. m_dir is
    // declared first and so is removed last, after the processes that use its files.
    m_mocks.clear();
    m_daemon.reset();
    m_address.reset();
}

void PrivateSystemBus::StartMock(const std::string& busName, const std::string& templateName,
                                 const std::string& parametersJson) {
    // Held locally until the name is owned, so a throw below also destroys the process object. The
    // log is named after the bus name, as in org.freedesktop.login1.log, which is where MockLog
    // looks.
    auto mock = std::make_unique<ChildProcess>(std::vector<std::string>{
        KESTA_DBUSMOCK_PYTHON, "-m", "dbusmock", "--system", "--template", templateName,
        "--parameters", parametersJson, "--logfile", (m_dir / (busName + ".log")).string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!NameOwned(busName)) {
        // A mock that has exited is reported at once instead of after the full 20 seconds.
        if (!mock->Running())
            throw std::runtime_error("dbusmock " + templateName +
                                     " stopped (its message is above)");
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("dbusmock " + templateName + " did not take " + busName);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Keeps the mock running until the bus is destroyed.
    m_mocks[busName] = std::move(mock);
}

// Reads the whole file afresh on each call, so later calls to the mock show up. A name without a
// log gives an empty string, the same as a mock that has logged nothing.
std::string PrivateSystemBus::MockLog(const std::string& busName) const {
    std::ifstream file(m_dir / (busName + ".log"));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
