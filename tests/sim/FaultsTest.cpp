// SPDX-License-Identifier: MIT
#include "Faults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

using namespace std::chrono_literals;

namespace {

// Checks how fault text becomes a Faults value and how a FaultInjector turns that value into
// errors. The parser tests compare each field, or the line number named in the exception. The
// injector tests apply faults and then call AdmitRead and AdmitWrite in a chosen order, where 0
// lets an access through and EIO fails it. Counting starts at Apply, so the order of calls after
// it decides which access fails.
Faults UnplugAfter(std::uint64_t blocks) {
    Faults faults;
    faults.unplugAfterBlocks = blocks;
    return faults;
}

} // namespace

TEST(ParseFaults, ReadsEveryKey) {
    // The text also covers the syntax around the keys: a comment line, spaces around the equals
    // sign, an empty line, a comment after a value, and a CRLF line end.
    const Faults faults = ParseFaults("# start-up faults\n"
                                      "unplug_after = 5\n"
                                      "unplug_after_accesses=7\n"
                                      "\n"
                                      "fail_read=2   # the second read\n"
                                      "reply=wrong-tag\r\n"
                                      "latency_us=1000\n");
    EXPECT_EQ(faults.unplugAfterBlocks, 5u);
    EXPECT_EQ(faults.unplugAfterAccesses, 7u);
    EXPECT_EQ(faults.failRead, 2u);
    EXPECT_EQ(faults.reply, ReplyFault::wrongTag);
    EXPECT_EQ(faults.latency, 1000us);

    EXPECT_EQ(ParseFaults("reply=garbage").reply, ReplyFault::garbage);
    // A repeated key takes its last value, and "normal" switches an earlier reply fault off.
    EXPECT_EQ(ParseFaults("reply=garbage\nreply=normal").reply, ReplyFault::none);
    // Empty text is valid: the counts stay unset, which differs from a count of 0, and there is no
    // delay.
    const Faults none = ParseFaults("");
    EXPECT_FALSE(none.unplugAfterBlocks);
    EXPECT_FALSE(none.unplugAfterAccesses);
    EXPECT_FALSE(none.failRead);
    EXPECT_EQ(none.latency, 0us);
}

TEST(ParseFaults, NamesTheLineItRejects) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"unplug_after=five", "line 1"}, {"reply=normal\nreply=late", "line 2"},
        {"\n\nunplug", "line 3"},        {"latency_us=-1", "line 1"},
        {"fail_read=", "line 1"},        {"unplugafter=1", "line 1"},
        {"fail_read=1x", "line 1"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.text);
        try {
            ParseFaults(bad.text);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(bad.line), std::string::npos) << error.what();
        }
    }
}

TEST(FaultInjector, UnplugLetsExactlyNBlocksThrough) {
    for (const std::uint64_t n : {0u, 1u, 3u}) {
        SCOPED_TRACE(n);
        FaultInjector injector;
        injector.Apply(UnplugAfter(n));
        // The reply to block N is read after the unplug, and fails with the rest.
        for (std::uint64_t i = 0; i < n; ++i) {
            // The read comes before the write in each round, so all n reads happen while the
            // device still counts as plugged in. For n = 1 one read and one write pass and
            // everything later fails; for n = 0 the loop is skipped and the first access fails.
            EXPECT_EQ(injector.AdmitRead(), 0) << "read " << i;
            EXPECT_EQ(injector.AdmitWrite(), 0) << "block " << i;
        }
        for (int later = 0; later < 3; ++later) {
            EXPECT_EQ(injector.AdmitWrite(), EIO);
            EXPECT_EQ(injector.AdmitRead(), EIO);
        }
    }
}

TEST(FaultInjector, UnplugAfterAccessesCountsReadsAndWritesAlike) {
    // The fourth access is the reply read of the second block: it fails, and so does
    // everything after it.
    Faults faults;
    // Write, read and write use up the three accesses.
    faults.unplugAfterAccesses = 3;
    FaultInjector injector;
    injector.Apply(faults);
    EXPECT_EQ(injector.AdmitWrite(), 0);
    EXPECT_EQ(injector.AdmitRead(), 0);
    EXPECT_EQ(injector.AdmitWrite(), 0);
    EXPECT_EQ(injector.AdmitRead(), EIO);
    EXPECT_EQ(injector.AdmitWrite(), EIO);
    // Between a read and the next write: the read goes through, the write does not.
    faults.unplugAfterAccesses = 2;
    // Applying to the same injector also ends the unplugged state left by the part above.
    injector.Apply(faults);
    EXPECT_EQ(injector.AdmitWrite(), 0);
    EXPECT_EQ(injector.AdmitRead(), 0);
    EXPECT_EQ(injector.AdmitWrite(), EIO);
    EXPECT_EQ(injector.AdmitRead(), EIO);
}

TEST(FaultInjector, FailReadHitsOnlyTheKthReadSinceTheFaultsChanged) {
    FaultInjector injector;
    // This read precedes Apply and must not count; otherwise the first read after Apply would be
    // the failing second one.
    EXPECT_EQ(injector.AdmitRead(), 0);
    Faults failSecondRead;
    failSecondRead.failRead = 2;
    injector.Apply(failSecondRead);
    // A write does not advance the count of reads.
    EXPECT_EQ(injector.AdmitWrite(), 0);
    EXPECT_EQ(injector.AdmitRead(), 0);
    EXPECT_EQ(injector.AdmitRead(), EIO);
    // The fault hits once: reads after the second succeed again, unlike after an unplug.
    EXPECT_EQ(injector.AdmitRead(), 0);
    EXPECT_EQ(injector.AdmitRead(), 0);
}

TEST(FaultInjector, ApplyingAgainRestartsTheCounts) {
    FaultInjector injector;
    injector.Apply(UnplugAfter(1));
    EXPECT_EQ(injector.AdmitWrite(), 0);
    EXPECT_EQ(injector.AdmitWrite(), EIO);
    injector.Apply(UnplugAfter(1));
    EXPECT_EQ(injector.AdmitWrite(), 0);
    // Empty faults lift the limit, so the second write since the last unplug setting passes.
    injector.Apply({});
    EXPECT_EQ(injector.AdmitWrite(), 0);
    EXPECT_EQ(injector.AdmitRead(), 0);
}
