// SPDX-License-Identifier: MIT
// The record of every mailbox access, kept in a file for tests to read back.
//
// The file is a sequence of 528-byte records, all numbers little-endian:
//   bytes 0-3    sequence number, counting from 0 when the simulator started
//   byte  4      kind: 'W' a block written to the mailbox, 'R' a mailbox read
//   byte  5      1 where a replay stopped: the first access that differs from the
//                record being replayed (see Replay.h); 0 otherwise
//   bytes 6-7    errno the access failed with, 0 when it succeeded
//   bytes 8-15   nanoseconds since the simulator started (monotonic clock)
//   bytes 16-527 the block: what was written, or what the read returned (zeros when
//                the read failed)
#pragma once

#include "protocol/CommandBlock.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

inline constexpr std::size_t kTraceHeaderSize = 16;
inline constexpr std::size_t kTraceRecordSize = kTraceHeaderSize + kBlockSize;

enum class TraceKind : std::uint8_t { write = 'W', read = 'R' };

struct TraceRecord {
    std::uint32_t sequence = 0;
    TraceKind kind = TraceKind::write;
    std::uint16_t error = 0;
    bool replayStopped = false;
    std::uint64_t nanoseconds = 0;
    CommandBlock block;
};

class TraceWriter {
public:
    // Appends to the file, creating it when missing. Throws std::system_error.
    explicit TraceWriter(const std::filesystem::path& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void Append(TraceKind kind, int error, const CommandBlock& block, bool replayStopped = false);

private:
    int m_fd;
    std::uint32_t m_sequence = 0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The records from the firstRecord-th on (from 0): a reader that noted the trace's
// record count before a run reads only that run's records.
// Throws std::runtime_error when the file cannot be read or ends inside a record.
std::vector<TraceRecord> ReadTrace(const std::filesystem::path& path, std::size_t firstRecord = 0);

// The blocks the keyboard took (successful writes), in order.
std::vector<CommandBlock> ReceivedBlocks(const std::vector<TraceRecord>& records);
// The replies the keyboard gave (successful reads), in order.
std::vector<CommandBlock> RepliesGiven(const std::vector<TraceRecord>& records);
