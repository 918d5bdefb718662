// SPDX-License-Identifier: MIT
#include "Inhibitors.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <systemd/sd-bus.h>
#include <thread>

namespace {

// Lets a unique_ptr own the connection, so that it is flushed and closed also when Check throws
// halfway through ListInhibitors.
struct BusClose {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};

// sd-bus reports failure as a negative number. Zero and positive results are passed on because the
// read loop needs them: above 0 an entry was read, 0 is the end of the array.
int Check(int result) {
    if (result < 0)
        throw std::runtime_error("reading logind's ListInhibitors failed");
    return result;
}

} // namespace

void PrintTo(const Inhibitor& inhibitor, std::ostream* out) {
    *out << "{" << inhibitor.what << ", " << inhibitor.who << ", " << inhibitor.why << ", "
         << inhibitor.mode << "}";
}

std::vector<Inhibitor> ListInhibitors() {
    sd_bus* rawBus = nullptr;
    Check(sd_bus_open_system(&rawBus));
    const std::unique_ptr<sd_bus, BusClose> bus(rawBus);
    sd_bus_message* rawReply = nullptr;
    Check(sd_bus_call_method(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
                             "org.freedesktop.login1.Manager", "ListInhibitors", nullptr, &rawReply,
                             ""));
    // Declared after bus and therefore released before it.
    const std::unique_ptr<sd_bus_message, MessageUnref> reply(rawReply);
    std::vector<Inhibitor> inhibitors;
    Check(sd_bus_message_enter_container(reply.get(), SD_BUS_TYPE_ARRAY, "(ssssuu)"));
    // The strings read into these point into the reply and end with it, so each entry is copied
    // into an Inhibitor. uid and pid are read only because the signature has them.
    const char* fields[4] = {};
    std::uint32_t uid = 0;
    std::uint32_t pid = 0;
    while (Check(sd_bus_message_read(reply.get(), "(ssssuu)", &fields[0], &fields[1], &fields[2],
                                     &fields[3], &uid, &pid)) > 0)
        inhibitors.push_back({fields[0], fields[1], fields[2], fields[3]});
    return inhibitors;
}

std::vector<Inhibitor> ListInhibitorsOnceDropsAreSeen() {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    std::vector<Inhibitor> inhibitors = ListInhibitors();
    // With nothing held, the first answer is returned without a pause. The deadline is looked at
    // only between calls, so a slow answer can carry the wait past it.
    while (!inhibitors.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
        inhibitors = ListInhibitors();
    }
    return inhibitors;
}
