// SPDX-License-Identifier: MIT
#include "MailboxDevice.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace {

// Fits the tag field and differs from every tag the updater accepts.
constexpr std::string_view kWrongTag = "ORVKBWRONG";

} // namespace

// Answers block-sized reads and writes of the mailbox sector, from the record when a replay is set
// and otherwise from the fault injector and the model. Both directions poll and wait first, then
// settle the outcome, append it to the trace and return the error. An admitted write leaves its
// command code in m_lastCommand, which a later read consults when a reply is to be spoiled. The
// model, trace, control file and replay are not owned and must outlive the device.
MailboxDevice::MailboxDevice(KeyboardModel& model, TraceWriter& trace, ControlFile* control,
                             Replay* replay)
    : m_model(model), m_trace(trace), m_control(control), m_replay(replay) {}

void MailboxDevice::BeginAccess() {
    if (m_control)
        if (auto faults = m_control->Poll())
            m_faults.Apply(*faults);
    // This runs before the replay is looked at, so a configured latency slows replayed accesses as
    // well.
    if (m_faults.Current().latency.count() > 0)
        std::this_thread::sleep_for(m_faults.Current().latency);
}

int MailboxDevice::Write(std::span<const std::uint8_t, kBlockSize> data) {
    BeginAccess();
    CommandBlock block;
    std::ranges::copy(data, block.bytes.begin());
    if (m_replay) {
        const ReplayAnswer answer = m_replay->Write(block);
        m_trace.Append(TraceKind::write, answer.error, block, answer.stoppedHere);
        return answer.error;
    }
    const int error = m_faults.AdmitWrite();
    m_trace.Append(TraceKind::write, error, block);
    // A refused write is traced with its errno but changes neither the model nor m_lastCommand.
    if (error == 0) {
        m_lastCommand = CodeOf(block);
        m_model.Receive(block);
    }
    return error;
}

int MailboxDevice::Read(std::span<std::uint8_t, kBlockSize> out) {
    BeginAccess();
    // The block stays zeroed when the read is refused, and those zeros reach both the trace and
    // the caller.
    CommandBlock reply{};
    if (m_replay) {
        const ReplayAnswer answer = m_replay->Read(reply);
        m_trace.Append(TraceKind::read, answer.error, reply, answer.stoppedHere);
        std::ranges::copy(reply.bytes, out.begin());
        return answer.error;
    }
    const int error = m_faults.AdmitRead();
    if (error == 0) {
        reply = m_model.Sector();
        SpoilReply(reply);
    }
    // Tracing comes after SpoilReply, so the trace holds the bytes handed out and not the model's
    // own sector.
    m_trace.Append(TraceKind::read, error, reply);
    std::ranges::copy(reply.bytes, out.begin());
    return error;
}

void MailboxDevice::SpoilReply(CommandBlock& reply) {
    switch (m_faults.Current().reply) {
    case ReplyFault::none:
        break;
    case ReplyFault::wrongTag:
        // Without this test the tag would be written over replies to other commands.
        if (m_lastCommand == CMD_GET_MODULE_INFO)
            WriteModuleTag(reply.bytes, kWrongTag);
        break;
    case ReplyFault::garbage:
        m_garbage.Fill(reply.bytes);
        break;
    }
}
