// SPDX-License-Identifier: MIT
#include "Replay.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <span>

namespace {

// Plays a recorded session back in strict order, with m_next as the index of the exchange that is
// due. Write and Read refuse at once after a stop, otherwise fetch the due exchange through Expect
// and finish in Recorded, which moves the index on and turns the recorded outcome into an errno.
// Write also compares the block through Difference in between. Mismatches go through Stop, which
// leaves m_next alone, so it still counts just the exchanges that were served.
constexpr int kHighestErrno = 200;

const char* OpName(RecordedOp op) {
    return op == RecordedOp::write ? "write" : "read";
}

// The sixteen bytes around offset, in hex, to show expected and got side by side.
std::string RowAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // Integer division rounds down to the row start: offset 37 gives 37 / 16 * 16 = 32, so bytes
    // 32-47 are shown.
    const std::size_t start = offset / 16 * 16;
    return "bytes " + std::to_string(start) + "-" + std::to_string(start + 15) + " " +
           HexText(bytes.subspan(start, 16));
}

std::string ByteText(std::uint8_t byte) {
    const std::uint8_t one[] = {byte};
    return "0x" + HexText(one);
}

// Where a written block differs from the recorded one, or "" when it does not.
std::string Difference(const RecordedExchange& expected, const CommandBlock& got) {
    if (expected.block) {
        const auto& want = expected.block->bytes;
        for (std::size_t i = 0; i < kBlockSize; ++i)
            if (want[i] != got.bytes[i])
                return "first differing byte " + std::to_string(i) + ": expected " +
                       ByteText(want[i]) + ", got " + ByteText(got.bytes[i]) + " (expected " +
                       RowAt(want, i) + ", got " + RowAt(got.bytes, i) + ")";
        return {};
    }
    // A page recorded by its number and digest: the command and number byte by byte,
    // the data by its digest.
    CommandBlock head{};
    PutU16LE(head.bytes, BlockOffset::kCommand, CMD_WRITE_PAGE);
    // The dereference relies on ExchangeFrom, which accepts a write without a block only when it
    // has a page and its digest. Bytes ahead of the page data other than the command and number
    // stay zero in head, so a nonzero one in the written block counts as a difference.
    PutU16LE(head.bytes, BlockOffset::kPageNumber, *expected.page);
    for (std::size_t i = 0; i < BlockOffset::kPageData; ++i)
        if (head.bytes[i] != got.bytes[i])
            return "first differing byte " + std::to_string(i) + ": expected " +
                   ByteText(head.bytes[i]) + ", got " + ByteText(got.bytes[i]) +
                   " (expected CMD_WRITE_PAGE of page " + std::to_string(*expected.page) +
                   ", got " + RowAt(got.bytes, 0) + ")";
    const Sha256Digest digest =
        Sha256(std::span<const std::uint8_t>(got.bytes).subspan(BlockOffset::kPageData, kPageSize));
    if (digest != *expected.pageDigest)
        return "the data of page " + std::to_string(*expected.page) + " differs: expected sha256 " +
               HexText(*expected.pageDigest) + ", got " + HexText(digest);
    return {};
}

} // namespace

int ErrnoFromText(const std::string& text) {
    // Starting at 1 keeps a failure from ever turning into 0, which callers take as success. The
    // match is on strerror's exact wording, so a text from another locale or C library may fall
    // through to EIO.
    for (int error = 1; error <= kHighestErrno; ++error)
        if (text == std::strerror(error))
            return error;
    return EIO;
}

Replay::Replay(std::vector<RecordedExchange> exchanges, std::string name)
    : m_exchanges(std::move(exchanges)), m_name(std::move(name)) {}

ReplayAnswer Replay::Stop(const std::string& where, const std::string& why) {
    m_stopped = true;
    std::cerr << "kesta-keyboard-sim: replay of " << m_name << " stopped at " << where << ": "
              << why << "; every later access fails" << std::endl;
    // Only this answer has stoppedHere set. Later accesses return before reaching Stop with the
    // flag false, so the trace marks a single record.
    return {EIO, true};
}

const RecordedExchange* Replay::Expect(RecordedOp op, const std::string& got) {
    const std::string where = "exchange " + std::to_string(m_next + 1);
    // This has to precede the indexing below, as m_next may equal the size once the record is used
    // up.
    if (m_next == m_exchanges.size()) {
        Stop(where, "the record ends after " + std::to_string(m_exchanges.size()) +
                        " exchanges, got a " + got);
        return nullptr;
    }
    const RecordedExchange& expected = m_exchanges[m_next];
    if (expected.op != op) {
        Stop(where + " (line " + std::to_string(expected.line) + ")",
             std::string("expected a ") + OpName(expected.op) + ", got a " + got);
        return nullptr;
    }
    // The pointer stays valid because m_exchanges is not changed after construction.
    return &expected;
}

ReplayAnswer Replay::Recorded(const RecordedExchange& exchange) {
    // A recorded failure advances the index too, since failing again is the faithful answer.
    ++m_next;
    if (exchange.ok)
        return {};
    // A read that found nothing, with no error text, fails too: a block device has no
    // short read to give.
    return {exchange.error ? ErrnoFromText(*exchange.error) : EIO, false};
}

ReplayAnswer Replay::Write(const CommandBlock& block) {
    if (m_stopped)
        return {EIO, false};
    const RecordedExchange* expected =
        Expect(RecordedOp::write, "write of " + RowAt(block.bytes, 0));
    // Expect has already reported the stop, so this only repeats the answer Stop gave.
    if (!expected)
        return {EIO, true};
    // m_next has not moved yet, so adding 1 names this exchange, counted from 1.
    if (const std::string difference = Difference(*expected, block); !difference.empty())
        return Stop("exchange " + std::to_string(m_next + 1) + " (line " +
                        std::to_string(expected->line) + ")",
                    "the block written differs from the record: " + difference);
    return Recorded(*expected);
}

ReplayAnswer Replay::Read(CommandBlock& reply) {
    // Clearing first means a failed read leaves zeros, not the caller's earlier bytes.
    reply = {};
    if (m_stopped)
        return {EIO, false};
    const RecordedExchange* expected = Expect(RecordedOp::read, "read");
    if (!expected)
        return {EIO, true};
    // A block recorded with a failed read is not handed out.
    if (expected->ok && expected->block)
        reply = *expected->block;
    return Recorded(*expected);
}
