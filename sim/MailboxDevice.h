// SPDX-License-Identifier: MIT
// The mailbox sector as the disk sees it: every access passes the fault injector,
// reaches the keyboard model (or the record being replayed) and lands in the trace.
#pragma once

#include "ControlFile.h"
#include "Faults.h"
#include "KeyboardModel.h"
#include "Noise.h"
#include "Replay.h"
#include "Trace.h"

#include <cstdint>
#include <span>

class MailboxDevice {
public:
    // control may be null: then faults change only through Faults(). With a replay,
    // the record answers in place of the model and the faults.
    MailboxDevice(KeyboardModel& model, TraceWriter& trace, ControlFile* control,
                  Replay* replay = nullptr);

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
    Replay* m_replay;
    FaultInjector m_faults;
    std::uint16_t m_lastCommand = 0;
    Noise m_garbage;
};
