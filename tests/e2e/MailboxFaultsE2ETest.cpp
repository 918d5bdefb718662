// SPDX-License-Identifier: MIT
// Faults of the simulated keyboard as the device link sees them.
#include "MailboxSession.h"

#include <chrono>

using namespace std::chrono_literals;

class MailboxFaults : public MailboxSession {};

TEST_F(MailboxFaults, UnplugFailsEveryLaterAccess) {
    // The count is in blocks written: both sends below still succeed, and the read after them is
    // the first access to fail.
    Keyboard().SetFaults("unplug_after=2");
    Send(BuildWriteEnable);
    Send(BuildGetBatteryCapacity);
    // Caught by hand instead of with EXPECT_THROW because the cause matters as well.
    try {
        MailboxReadBlock(g_command);
        ADD_FAILURE() << "read after the unplug succeeded";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::hardIO) << error.Description();
    }
    BuildGetBatteryCapacity(g_command);
    // A failed write is reported by the return value, a failed read by an exception.
    EXPECT_FALSE(MailboxWriteBlock(g_command));
    EXPECT_THROW(MailboxReadBlock(g_command), CFileException);
    // The write refused after the unplug must not be counted as received.
    EXPECT_EQ(Keyboard().ReceivedBlocks().size(), 2u);
}

TEST_F(MailboxFaults, ReadErrorHitsOnlyTheChosenRead) {
    // The first Ask makes read 1, the bare read after the next Send is read 2 and fails, and the
    // last Ask makes read 3. No test in this suite sets the capacity, so it is 120 both times.
    Keyboard().SetFaults("fail_read=2");
    EXPECT_EQ(ReplyBatteryCapacity(Ask(BuildGetBatteryCapacity)), 120);
    Send(BuildGetBatteryCapacity);
    EXPECT_THROW(MailboxReadBlock(g_command), CFileException);
    EXPECT_EQ(ReplyBatteryCapacity(Ask(BuildGetBatteryCapacity)), 120);
}

TEST_F(MailboxFaults, SpoiledRepliesDoNotCarryTheModuleTag) {
    for (const char* fault : {"reply=wrong-tag", "reply=garbage"}) {
        SCOPED_TRACE(fault);
        Keyboard().SetFaults(fault);
        // Ask still expects the write and the read to succeed: these faults spoil the content of
        // the reply, not the transfer.
        const ModuleInfoReply reply(Ask(BuildGetModuleInfo, std::uint16_t{MODULE_MAIN}));
        EXPECT_FALSE(reply.TagEquals("DEVEDIDED"));
    }
    Keyboard().SetFaults("");
    // The same request gets the right tag again, so the mismatches above came from the faults.
    EXPECT_TRUE(ModuleInfoReply(Ask(BuildGetModuleInfo, std::uint16_t{MODULE_MAIN}))
                    .TagEquals("DEVEDIDED"));
}

TEST_F(MailboxFaults, LatencyIsSpentOnEveryAccess) {
    Keyboard().SetFaults("latency_us=20000");
    const auto start = std::chrono::steady_clock::now();
    Ask(BuildGetBatteryCapacity);
    // One Ask is a write and a read, 2 * 20000 us = 40 ms. Only the lower bound is checked, as a
    // busy machine can take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
}

class ShortMailbox : public MailboxSession {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.mailboxSize = 100;
        StartSimulator(options);
    }
};

TEST_F(ShortMailbox, FileHoldsLessThanABlock) {
    EXPECT_EQ(g_mailboxFile.GetLength(), 100u);
    g_mailboxFile.SeekToBegin();
    // Reads through the file itself to see the count: a short file gives the 100 bytes it has,
    // without an exception.
    EXPECT_EQ(g_mailboxFile.Read(g_command.bytes), 100u);
}
