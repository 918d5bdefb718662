// SPDX-License-Identifier: MIT
#include "Trace.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace {

// A block with the same byte throughout, so that one number identifies a record's whole contents
// in the comparisons below.
CommandBlock Filled(std::uint8_t value) {
    CommandBlock block;
    block.bytes.fill(value);
    return block;
}

} // namespace

TEST(Trace, ReadsBackEveryRecordInOrder) {
    TempDir dir;
    const auto path = dir / "trace";
    {
        // The inner scope ends the writer before the file is read; the two tests that follow read
        // while their writer is still open.
        TraceWriter writer(path);
        writer.Append(TraceKind::write, 0, Filled(1));
        writer.Append(TraceKind::read, 0, Filled(2));
        writer.Append(TraceKind::write, EIO, Filled(3));
        writer.Append(TraceKind::read, EIO, Filled(0));
        writer.Append(TraceKind::write, 0, Filled(4));
    }
    const auto records = ReadTrace(path);
    // Fatal on a mismatch, because the loop below indexes the five expected entries by the
    // record's position.
    ASSERT_EQ(records.size(), 5u);
    const struct {
        TraceKind kind;
        std::uint16_t error;
        std::uint8_t fill;
    } expected[] = {{TraceKind::write, 0, 1},
                    {TraceKind::read, 0, 2},
                    {TraceKind::write, EIO, 3},
                    {TraceKind::read, EIO, 0},
                    {TraceKind::write, 0, 4}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].sequence, i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].error, expected[i].error);
        EXPECT_EQ(records[i].block.bytes, Filled(expected[i].fill).bytes);
        if (i > 0) {
            // Equal times are allowed, since two appends can fall on the same clock reading.
            EXPECT_GE(records[i].nanoseconds, records[i - 1].nanoseconds);
        }
    }

    // Reads and failed writes are left out: of the five records only the first and the last are
    // writes with error 0, which leaves fills 1 and 4.
    const auto received = ReceivedBlocks(records);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].bytes, Filled(1).bytes);
    EXPECT_EQ(received[1].bytes, Filled(4).bytes);
}

TEST(Trace, ClearedFileStartsAgainAtItsBeginning) {
    TempDir dir;
    const auto path = dir / "trace";
    TraceWriter writer(path);
    writer.Append(TraceKind::write, 0, Filled(1));
    // The writer stays open while its file is emptied. If it went on at its old offset, a gap
    // would precede the second record and the count below would not be 1.
    std::filesystem::resize_file(path, 0);
    writer.Append(TraceKind::write, 0, Filled(2));
    const auto records = ReadTrace(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].block.bytes, Filled(2).bytes);
    EXPECT_EQ(records[0].sequence, 1u) << "the sequence runs on across a clear";
}

// What a reader that noted the record count before a run gets: that run's records only.
TEST(Trace, ReadsFromAGivenRecordOn) {
    TempDir dir;
    const auto path = dir / "trace";
    TraceWriter writer(path);
    for (std::uint8_t fill = 1; fill <= 3; ++fill)
        writer.Append(TraceKind::write, 0, Filled(fill));
    // Skipping one of the fills 1, 2, 3 leaves 2 and 3, and they keep the sequence numbers they
    // were written with.
    const auto records = ReadTrace(path, 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].sequence, 1u);
    EXPECT_EQ(records[0].block.bytes, Filled(2).bytes);
    EXPECT_EQ(records[1].block.bytes, Filled(3).bytes);
    // A start equal to the record count gives an empty result, not an error.
    EXPECT_TRUE(ReadTrace(path, 3).empty());
}

TEST(Trace, RejectsAFileThatEndsInsideARecord) {
    TempDir dir;
    const auto path = dir / "trace";
    {
        TraceWriter writer(path);
        writer.Append(TraceKind::write, 0, Filled(1));
    }
    // One byte after a complete record is enough: the read throws instead of returning the record
    // before it.
    std::ofstream(path, std::ios::app) << "x";
    EXPECT_THROW(ReadTrace(path), std::runtime_error);
    EXPECT_THROW(ReadTrace(dir / "missing"), std::runtime_error);
}
