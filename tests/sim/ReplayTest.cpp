// SPDX-License-Identifier: MIT
// Reading a session record and serving it: recorded replies and failures, and the stop
// at the first request that differs.
#include "Replay.h"
#include "MailboxHarness.h"
#include "Recording.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

// Each test writes a record file of JSON lines, this header first and then one object per
// exchange, reads it with ReadRecording and puts requests to a Replay, directly or behind a
// MailboxDevice. The helpers build the recorded lines and the requests from the same blocks, so
// they agree unless a test makes them differ. A Replay moves through the record in order; after
// the first request that does not match, it answers every later one with EIO.
constexpr char kHeader[] = R"({"format": "kesta-keyboard-record", "version": 1})";

std::string Hex(const CommandBlock& block) {
    return HexText(block.bytes);
}

// One value in every byte makes a block that is easy to tell from a real command and from zeros.
CommandBlock Filled(std::uint8_t value) {
    CommandBlock block;
    block.bytes.fill(value);
    return block;
}

// The page's data is one repeated byte, so pages with different fill values also have different
// digests.
CommandBlock PageBlock(std::uint16_t number, std::uint8_t fill) {
    ::Page data{};
    data.fill(fill);
    return Make(BuildWritePage, number, data);
}

// A page is recorded by its number and the SHA-256 of its data instead of the whole block. The
// digest covers only the kPageSize bytes from kPageData on, so the number has to be compared
// separately.
std::string PageLine(std::uint16_t number, std::uint8_t fill) {
    const CommandBlock block = PageBlock(number, fill);
    return R"({"op": "write", "ok": true, "error": null, "page": )" + std::to_string(number) +
           R"(, "sha256": ")" +
           HexText(Sha256(std::span<const std::uint8_t>(block.bytes)
                              .subspan(BlockOffset::kPageData, kPageSize))) +
           R"("})";
}

// Records a write that succeeded, with the whole block in hex.
std::string WriteLine(const CommandBlock& block) {
    return R"({"op": "write", "ok": true, "error": null, "block": ")" + Hex(block) + R"("})";
}

// Owns the scratch directory, so the record can be read as long as this object lives.
class RecordFile {
public:
    // The stream is closed when the constructor ends, so the file is complete before anyone reads
    // it. No lines at all give an empty file.
    explicit RecordFile(const std::vector<std::string>& lines) {
        std::ofstream file(m_dir / "record.jsonl");
        for (const std::string& line : lines)
            file << line << '\n';
    }
    std::filesystem::path Path() const { return m_dir / "record.jsonl"; }
    // Reads the file again on each call, so every Replay starts at the first exchange.
    Replay Served() const { return Replay(ReadRecording(Path()), Path().string()); }

private:
    TempDir m_dir;
};

TEST(Replay, AnswersWithTheRecordedRepliesAndFailures) {
    const CommandBlock request = Make(BuildGetBatteryCapacity);
    const CommandBlock reply = Filled(0x78);
    // Six exchanges after the header; the empty line between them is skipped and not counted.
    const RecordFile record({
        kHeader,
        WriteLine(request),
        R"({"op": "read", "ok": true, "error": null, "block": ")" + Hex(reply) + R"("})",
        "",
        R"({"op": "write", "ok": false, "error": "No space left on device", "block": ")" +
            Hex(request) + R"("})",
        R"({"op": "read", "ok": false, "error": "Input/output error", "block": null})",
        R"({"op": "read", "ok": false, "error": "The device is not ready.", "block": null})",
        R"({"op": "read", "ok": false, "error": null, "block": null})",
    });
    Replay replay = record.Served();

    CommandBlock read;
    EXPECT_EQ(replay.Write(request).error, 0);
    EXPECT_EQ(replay.Read(read).error, 0);
    EXPECT_EQ(read.bytes, reply.bytes);
    // The recorded error text is turned back into its errno: "No space left on device" becomes
    // ENOSPC.
    EXPECT_EQ(replay.Write(request).error, ENOSPC);
    // A text of another system, and none at all, fail as an I/O error.
    for (int k = 0; k < 3; ++k) {
        // The first of the three reads has the text that belongs to EIO itself; the other two get
        // EIO as the fallback.
        const ReplayAnswer answer = replay.Read(read);
        EXPECT_EQ(answer.error, EIO) << k;
        // A recorded failure is a normal answer and does not stop the replay.
        EXPECT_FALSE(answer.stoppedHere);
        // The buffer held 0x78 bytes from the successful read, so a failed read clears it.
        EXPECT_EQ(read.bytes, CommandBlock{}.bytes);
    }
    EXPECT_FALSE(replay.Stopped());
    // Recorded failures count as served too: two writes and four reads.
    EXPECT_EQ(replay.Served(), 6u);
}

TEST(Replay, AcceptsAPageByItsNumberAndDigest) {
    // The record holds no page data, so the request can be matched only by its page number and by
    // hashing its data.
    const RecordFile record({kHeader, PageLine(3, 0xab)});
    Replay replay = record.Served();
    EXPECT_EQ(replay.Write(PageBlock(3, 0xab)).error, 0);
    EXPECT_FALSE(replay.Stopped());
}

struct Divergence {
    const char* name;
    std::vector<std::string> record; // after the header
    bool write;                      // the request is a write of block, else a read
    CommandBlock block;
    std::string said; // part of the message on stderr
};

TEST(Replay, StopsAtTheFirstRequestThatDiffersAndFailsEveryLaterOne) {
    // The address starts at byte 2 of the block, so these two differ first there: 'Q' is 0x51 and
    // 'Z' is 0x5a.
    const CommandBlock address = Make(BuildSetAddress, Address{'Q', 'X', '7', '7', '7'});
    const CommandBlock other = Make(BuildSetAddress, Address{'Z', 'X', '7', '7', '7'});
    const Divergence cases[] = {
        {"another block",
         {WriteLine(address)},
         true,
         other,
         "stopped at exchange 1 (line 2): the block written differs from the record: first "
         "differing byte 2: expected 0x51, got 0x5a"},
        {"a read for a write", {WriteLine(address)}, false, {}, "expected a write, got a read"},
        {"a write for a read",
         {R"({"op": "read", "ok": true, "error": null, "block": ")" + Hex(address) + R"("})"},
         true,
         address,
         "expected a read, got a write of bytes 0-15 02005158"},
        {"past the end", {}, true, address, "the record ends after 0 exchanges"},
        {"another page number",
         {PageLine(3, 0xab)},
         true,
         PageBlock(4, 0xab),
         "first differing byte 2: expected 0x03, got 0x04"},
        {"another page's data",
         {PageLine(3, 0xab)},
         true,
         PageBlock(3, 0xac),
         "the data of page 3 differs"},
    };
    for (const Divergence& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = {kHeader};
        lines.insert(lines.end(), c.record.begin(), c.record.end());
        // More that must not be served; none where the record is to have ended.
        if (std::string(c.name) != "past the end")
            lines.push_back(WriteLine(address));
        // In every case but the last-exchange one, the record goes on with a write of address,
        // which the later request below would match.
        const RecordFile record(lines);
        Replay replay = record.Served();

        testing::internal::CaptureStderr();
        CommandBlock read;
        // Only this request is made while stderr is captured, so the text belongs to the stop
        // itself. For a read, the case's block is not used.
        const ReplayAnswer stop = c.write ? replay.Write(c.block) : replay.Read(read);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stop.error, EIO);
        EXPECT_TRUE(stop.stoppedHere);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;

        // Even what the record holds next is refused now, and marked no more.
        const ReplayAnswer later = replay.Write(address);
        // Being next in the record does not help once the replay has stopped; stoppedHere is true
        // only for the request that caused the stop.
        EXPECT_EQ(later.error, EIO);
        EXPECT_FALSE(later.stoppedHere);
        EXPECT_EQ(replay.Read(read).error, EIO);
    }
}

TEST(Replay, TheTraceMarksTheAccessWhereItStopped) {
    const CommandBlock request = Make(BuildGetBatteryCapacity);
    const RecordFile record({kHeader, WriteLine(request), WriteLine(request)});
    Replay replay = record.Served();
    MailboxHarness harness;
    // With a replay given, the device takes its answers from the record.
    MailboxDevice device(harness.model, harness.trace, nullptr, &replay);

    EXPECT_EQ(device.Write(request.bytes), 0);
    // Captured only to keep the stop message out of the test output; the text is checked in the
    // test above.
    testing::internal::CaptureStderr();
    EXPECT_EQ(device.Write(Filled(1).bytes), EIO);
    testing::internal::GetCapturedStderr();
    // The record's second exchange is this very write, yet it is refused because the replay has
    // already stopped.
    EXPECT_EQ(device.Write(request.bytes), EIO);

    const std::vector<TraceRecord> trace = harness.Records();
    ASSERT_EQ(trace.size(), 3u);
    // Only the second access carries the mark, together with the block that was actually sent. The
    // third fails as well but is not marked, so the trace points to a single place.
    EXPECT_FALSE(trace[0].replayStopped);
    EXPECT_TRUE(trace[1].replayStopped);
    EXPECT_EQ(trace[1].error, EIO);
    EXPECT_EQ(trace[1].block.bytes, Filled(1).bytes);
    EXPECT_FALSE(trace[2].replayStopped);
}

TEST(ReadRecording, RefusesWhatIsNoRecordNamingTheLine) {
    // A well-formed block, so that the unknown op is the only thing wrong with its line.
    const CommandBlock block = Filled(0);
    // Each case breaks one rule: an empty file, a foreign format, another version, a line that is
    // not JSON, an unknown op, a block of 2 digits instead of 1024, the right length with 'g' as a
    // digit, a write without a block, and a read recorded as a page.
    const struct {
        std::vector<std::string> lines;
        std::string said;
    } cases[] = {
        {{}, "holds no record header"},
        {{R"({"format": "something else", "version": 1})"}, "line 1: the first line is no"},
        {{R"({"format": "kesta-keyboard-record", "version": 2})"}, "line 1: record version 2"},
        {{kHeader, "not json"}, "line 2"},
        {{kHeader, R"({"op": "erase", "ok": true, "block": ")" + Hex(block) + R"("})"},
         "line 2: op \"erase\""},
        {{kHeader, R"({"op": "write", "ok": true, "block": "00"})"},
         "line 2: expected 1024 hex digits"},
        {{kHeader,
          R"({"op": "write", "ok": true, "block": ")" + std::string(2 * kBlockSize, 'g') + R"("})"},
         "line 2: not a hex digit"},
        {{kHeader, R"({"op": "write", "ok": true, "error": null})"}, "line 2: no block"},
        {{kHeader, R"({"op": "read", "ok": true, "page": 1, "sha256": "00"})"},
         "line 2: a page recorded for a read"},
    };
    for (const auto& c : cases) {
        const RecordFile record(c.lines);
        try {
            ReadRecording(record.Path());
            ADD_FAILURE() << "accepted: " << c.said;
        } catch (const std::runtime_error& error) {
            // The message must contain the given part, which names the line wherever there is one
            // to name.
            EXPECT_NE(std::string(error.what()).find(c.said), std::string::npos) << error.what();
        }
    }
}

} // namespace
