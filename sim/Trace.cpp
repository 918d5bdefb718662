// SPDX-License-Identifier: MIT
#include "Trace.h"

#include "protocol/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

using Record = std::array<std::uint8_t, kTraceRecordSize>;

// Appends mailbox accesses to a file as fixed-size records and reads them back.
// TraceWriter::Append and ReadTrace each spell out the same byte offsets, so a change to the
// layout has to be made in both. ReceivedBlocks and RepliesGiven then narrow the records read to
// successful writes or reads through this shared filter, which keeps their order.
std::vector<CommandBlock> SuccessfulBlocks(const std::vector<TraceRecord>& records,
                                           TraceKind kind) {
    std::vector<CommandBlock> blocks;
    for (const TraceRecord& record : records)
        if (record.kind == kind && record.error == 0)
            blocks.push_back(record.block);
    return blocks;
}

} // namespace

// O_APPEND keeps records already in the file, but m_sequence and m_start belong to the writer. A
// second run on the same file therefore starts again at sequence 0, and sequence numbers are
// unique only within one run.
TraceWriter::TraceWriter(const std::filesystem::path& path)
    : m_fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
    // Throwing here means the destructor does not run, so close is not called on a failed
    // descriptor.
    if (m_fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path.string());
}

TraceWriter::~TraceWriter() {
    ::close(m_fd);
}

void TraceWriter::Append(TraceKind kind, int error, const CommandBlock& block, bool replayStopped) {
    Record record{};
    const auto elapsed = std::chrono::steady_clock::now() - m_start;
    PutLE(record, 0, m_sequence++);
    record[4] = static_cast<std::uint8_t>(kind);
    record[5] = replayStopped ? 1 : 0;
    // PutLE is given no width, so the cast to a two-byte type is what keeps this field from
    // running into the time at byte 8.
    PutLE(record, 6, static_cast<std::uint16_t>(error));
    PutLE(record, 8,
          static_cast<std::uint64_t>(
              std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count()));
    std::ranges::copy(block.bytes, record.begin() + kTraceHeaderSize);
    // One write per record: with O_APPEND a reader never sees records interleaved, and
    // a test may truncate the file at any time.
    if (::write(m_fd, record.data(), record.size()) != static_cast<ssize_t>(record.size()))
        throw std::system_error(errno, std::generic_category(), "cannot append to the trace");
}

std::vector<TraceRecord> ReadTrace(const std::filesystem::path& path, std::size_t firstRecord) {
    std::ifstream file(path, std::ios::binary);
    // With 528-byte records, a firstRecord of 3 starts at byte 1584. When firstRecord equals the
    // record count, nothing is left to read and the result is empty.
    if (!file || !file.seekg(static_cast<std::streamoff>(firstRecord * kTraceRecordSize)))
        throw std::runtime_error("cannot open the trace " + path.string());
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    // The seek lands on a record boundary, so a remainder here means a partial last record. Past
    // this check, each subspan in the loop covers a whole record.
    if (bytes.size() % kTraceRecordSize != 0)
        throw std::runtime_error("the trace " + path.string() + " ends inside a record");

    std::vector<TraceRecord> records;
    for (std::size_t at = 0; at < bytes.size(); at += kTraceRecordSize) {
        const auto raw = std::span(bytes).subspan(at, kTraceRecordSize);
        // The reference is good only until the next emplace_back, which may move the vector's
        // storage.
        TraceRecord& record = records.emplace_back();
        record.sequence = GetLE<std::uint32_t>(raw, 0);
        record.kind = static_cast<TraceKind>(raw[4]);
        record.replayStopped = raw[5] != 0;
        record.error = GetLE<std::uint16_t>(raw, 6);
        record.nanoseconds = GetLE<std::uint64_t>(raw, 8);
        std::ranges::copy(raw.subspan(kTraceHeaderSize), record.block.bytes.begin());
    }
    return records;
}

// Writes refused by a fault or a stopped replay carry an errno and are left out.
std::vector<CommandBlock> ReceivedBlocks(const std::vector<TraceRecord>& records) {
    return SuccessfulBlocks(records, TraceKind::write);
}

std::vector<CommandBlock> RepliesGiven(const std::vector<TraceRecord>& records) {
    return SuccessfulBlocks(records, TraceKind::read);
}
