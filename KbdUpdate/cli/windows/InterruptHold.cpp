// SPDX-License-Identifier: MIT
// Windows: Ctrl+C, Ctrl+Break and the console window being closed arrive as console
// control events, on a thread of their own. A handler that returns TRUE keeps the
// process alive; the note is read by the tool's thread.
#include "cli/InterruptHold.h"

#include <atomic>
#include <stdexcept>
#include <windows.h>

namespace {

std::atomic<bool> g_interruptReceived{false};

BOOL WINAPI NoteInterrupt(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_interruptReceived = true;
        return TRUE;
    default:
        // Closing the console, logoff and shutdown end the process whatever a handler
        // returns, after a grace period; holding them only makes the wait longer.
        return FALSE;
    }
}

} // namespace

void IgnoreBrokenPipes() {
    // Windows has no such signal: a write to a closed pipe fails with ERROR_NO_DATA.
}

void HoldInterrupts() {
    if (!SetConsoleCtrlHandler(NoteInterrupt, TRUE))
        throw std::runtime_error("cannot hold interrupts during the firmware writing");
}

bool InterruptReceived() {
    return g_interruptReceived;
}
