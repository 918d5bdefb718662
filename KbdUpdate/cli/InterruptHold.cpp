// SPDX-License-Identifier: MIT
#include "cli/InterruptHold.h"

#include <csignal>
#include <stdexcept>

namespace {

volatile std::sig_atomic_t g_interruptReceived = 0;

extern "C" void NoteInterrupt(int) {
    g_interruptReceived = 1;
}

} // namespace

void IgnoreBrokenPipes() {
    if (std::signal(SIGPIPE, SIG_IGN) == SIG_ERR)
        throw std::runtime_error("cannot ignore SIGPIPE");
}

void HoldInterrupts() {
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    // The mailbox transfers go on as if nothing had happened.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
        if (::sigaction(signal, &action, nullptr) != 0)
            throw std::runtime_error("cannot hold interrupts during the firmware writing");
}

void FirmwareWritingEnded() {
    // Nothing waits here: the signals are only noted, and the tool stops by itself.
}

bool InterruptReceived() {
    return g_interruptReceived != 0;
}
