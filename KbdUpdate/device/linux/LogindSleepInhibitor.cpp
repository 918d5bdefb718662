// SPDX-License-Identifier: MIT
// Linux: logind inhibitor locks. logind hands out a file descriptor for each and holds
// off what it names until every copy of it is closed, also when the program dies.
#include "device/SleepInhibitor.h"

#include "device/linux/SystemBus.h"

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Shutdown (logind's name for power-off and reboot, from the desktop's menu or
// systemctl), sleep, the idle action and the lid switch: each would cut the writes
// short. A desktop shows the reason beside the shutdown it holds off.
constexpr char kEverything[] = "shutdown:sleep:idle:handle-lid-switch";
// The same one by one, for where logind refuses some of them: a session that is not
// the active one at its seat (ssh, a script) may not hold the lid switch, and the
// system's policy may refuse more.
constexpr const char* kEachPart[] = {"shutdown", "sleep", "idle", "handle-lid-switch"};

// Our own copy of the lock's descriptor, or -1 when logind is missing or refuses.
int Inhibit(sd_bus* bus, const char* what, const std::string& who, const std::string& why) {
    const MessagePtr reply = CallMethod(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                                        "org.freedesktop.login1.Manager", "Inhibit", "ssss", what,
                                        who.c_str(), why.c_str(), "block");
    int fd = -1;
    // The descriptor in the reply goes with the reply.
    if (!reply || sd_bus_message_read(reply.get(), "h", &fd) < 0)
        return -1;
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

} // namespace

struct SleepInhibitor::Hold {
    Hold() = default;
    ~Hold() {
        for (const int fd : fds)
            ::close(fd);
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    std::vector<int> fds;
};

SleepInhibitor::SleepInhibitor(const std::string& who, const std::string& why) {
    const BusPtr bus = OpenSystemBus();
    if (!bus)
        return;
    auto hold = std::make_unique<Hold>();
    if (const int fd = Inhibit(bus.get(), kEverything, who, why); fd >= 0) {
        hold->fds.push_back(fd);
    } else {
        for (const char* part : kEachPart)
            if (const int partFd = Inhibit(bus.get(), part, who, why); partFd >= 0)
                hold->fds.push_back(partFd);
    }
    if (!hold->fds.empty())
        m_hold = std::move(hold);
}

SleepInhibitor::~SleepInhibitor() = default;
