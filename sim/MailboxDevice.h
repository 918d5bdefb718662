// SPDX-License-Identifier: MIT
// The mailbox sector as the disk sees it: every access passes the fault injector,
// reaches the keyboard model and lands in the trace.
#pragma once

#include "ControlFile.h"
#include "Faults.h"
#include "KeyboardModel.h"
#include "Noise.h"
#include "Trace.h"

#include <cstdint>
#include <span>

class MailboxDevice {
public:
    // control may be null: then faults change only through Faults().
    MailboxDevice(KeyboardModel& model, TraceWriter& trace, ControlFile* control);

    // Each returns 0, or the errno the access fails with.
    int Write(std::span<const std::uint8_t, kBlockSize> block);
    int Read(std::span<std::uint8_t, kBlockSize> out);

    FaultInjector& Faults() { return m_faults; }

private:
    // Picks up a changed control file and waits out the configured latency.
    void BeginAccess();
    void SpoilReply(CommandBlock& reply);

    KeyboardModel& m_model;
    TraceWriter& m_trace;
    ControlFile* m_control;
    FaultInjector m_faults;
    std::uint16_t m_lastCommand = 0;
    Noise m_garbage;
};
