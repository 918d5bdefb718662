// SPDX-License-Identifier: MIT
// Faults the simulated keyboard can be told to show, and the counting that decides
// when a mailbox access is hit by one.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

enum class ReplyFault { none, wrongTag, garbage };

struct Faults {
    // After this many blocks have been taken, every mailbox write and read fails.
    std::optional<std::uint64_t> unplugAfterBlocks;
    // After this many mailbox accesses, writes and reads alike, every access fails:
    // the cable can go between a request and the read of its reply, or after that read.
    std::optional<std::uint64_t> unplugAfterAccesses;
    // The k-th mailbox read (1 = the next one) fails, once.
    std::optional<std::uint64_t> failRead;
    ReplyFault reply = ReplyFault::none;
    // Spent on every mailbox write and read, as a USB round trip would.
    std::chrono::microseconds latency{0};
};

// Parses the control-file text: one "key=value" a line, '#' starts a comment, blank
// lines are ignored. Keys: unplug_after, unplug_after_accesses, fail_read, reply (normal,
// wrong-tag, garbage), latency_us. Throws std::invalid_argument naming the offending line.
Faults ParseFaults(std::string_view text);

class FaultInjector {
public:
    // Replaces the faults; every count starts again.
    void Apply(const Faults& faults);
    const Faults& Current() const { return m_faults; }

    // Each returns 0 when the access may go ahead, otherwise the errno it fails with.
    // A write that goes ahead counts as a block taken.
    int AdmitWrite();
    int AdmitRead();

private:
    bool Unplugged() const;

    Faults m_faults;
    std::uint64_t m_blocksTaken = 0;
    std::uint64_t m_readsSeen = 0;
    std::uint64_t m_accessesAdmitted = 0;
};
