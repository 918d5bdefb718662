// SPDX-License-Identifier: MIT
// Windows: Ctrl+C, Ctrl+Break, the console window being closed, a sign-out and a
// shutdown arrive as console control events, on a thread of their own. A handler that
// returns TRUE for Ctrl+C or Ctrl+Break keeps the process alive; the note is read by
// the tool's thread.
#include "cli/InterruptHold.h"

#include <atomic>
#include <stdexcept>
#include <windows.h>

namespace {

std::atomic<bool> g_interruptReceived{false};
// Signalled while no firmware writing goes on (manual reset); null before the first.
HANDLE g_writingEnded = nullptr;

BOOL WINAPI NoteInterrupt(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        g_interruptReceived = true;
        return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        // Windows ends the process once a handler returns from these, or when the time
        // it grants them is up, whatever the handler says. Until then the pages go on:
        // a short image still reaches its last page. The system's own handler then
        // ends the process.
        WaitForSingleObject(g_writingEnded, INFINITE);
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

void IgnoreBrokenPipes() {
    // Windows has no such signal: a write to a closed pipe fails with ERROR_NO_DATA.
}

void HoldInterrupts() {
    if (g_writingEnded) {
        ResetEvent(g_writingEnded);
        return;
    }
    g_writingEnded = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!g_writingEnded || !SetConsoleCtrlHandler(NoteInterrupt, TRUE))
        throw std::runtime_error("cannot hold interrupts during the firmware writing");
}

void FirmwareWritingEnded() {
    if (g_writingEnded)
        SetEvent(g_writingEnded);
}

bool InterruptReceived() {
    return g_interruptReceived;
}
