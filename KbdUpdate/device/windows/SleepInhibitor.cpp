// SPDX-License-Identifier: MIT
// Windows: the thread's execution state. ES_SYSTEM_REQUIRED keeps the system from
// sleeping while it is set; ES_CONTINUOUS keeps it set until it is changed again, which
// the system also does when the thread ends.
#include "device/SleepInhibitor.h"

#include <windows.h>

struct SleepInhibitor::Hold {
    explicit Hold(EXECUTION_STATE previous) : before(previous) {}
    // Back to what the thread asked for before, be it nothing at all.
    ~Hold() { SetThreadExecutionState(ES_CONTINUOUS | before); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    EXECUTION_STATE before;
};

// Windows takes no name or reason: `powercfg /requests` shows the program itself.
SleepInhibitor::SleepInhibitor(const std::string&, const std::string&) {
    // 0 is the failure value: then nothing is held.
    if (const EXECUTION_STATE previous =
            SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED))
        m_hold = std::make_unique<Hold>(previous);
}

SleepInhibitor::~SleepInhibitor() = default;
