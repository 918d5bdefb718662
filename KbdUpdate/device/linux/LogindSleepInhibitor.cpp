// SPDX-License-Identifier: MIT
// Linux: a logind inhibitor lock. logind hands out a file descriptor and holds off
// sleep until every copy of it is closed, also when the program dies.
#include "device/SleepInhibitor.h"

#include "device/linux/SystemBus.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Sleep, the idle action and the lid switch: closing the laptop's lid during the
// writes would otherwise suspend it too.
constexpr char kEverything[] = "sleep:idle:handle-lid-switch";
// What logind grants a session that is not the active one at the seat (ssh, a
// script), whose lid switch is not its own to hold.
constexpr char kSleepOnly[] = "sleep";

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
    explicit Hold(int descriptor) : fd(descriptor) {}
    ~Hold() { ::close(fd); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    int fd;
};

SleepInhibitor::SleepInhibitor(const std::string& who, const std::string& why) {
    const BusPtr bus = OpenSystemBus();
    if (!bus)
        return;
    int fd = Inhibit(bus.get(), kEverything, who, why);
    if (fd < 0)
        fd = Inhibit(bus.get(), kSleepOnly, who, why);
    if (fd >= 0)
        m_hold = std::make_unique<Hold>(fd);
}

SleepInhibitor::~SleepInhibitor() = default;
