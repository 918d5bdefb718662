// SPDX-License-Identifier: MIT
#include "MailboxHarness.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

using namespace std::chrono_literals;

namespace {

// Sends blocks through a MailboxDevice and checks the errors, the replies and the trace. An
// admitted write reaches the keyboard model, and a read returns the model's sector, possibly
// spoiled by a reply fault. Faults are set through the device's injector or come from a control
// file looked at on each access. Every access, failed ones included, leaves one trace record.
// Errors here are positive errno values, with 0 for success.
struct Exchange {
    int writeError;
    int readError;
    CommandBlock reply;
};

// A request followed by the read of its reply, as the updater does it.
Exchange Send(MailboxDevice& device, const CommandBlock& request) {
    // The read follows even when the write failed, so both errors can be checked. It needs its own
    // statement because it fills the reply of the same object.
    Exchange exchange{device.Write(request.bytes), 0, {}};
    exchange.readError = device.Read(exchange.reply.bytes);
    return exchange;
}

const Address kDefaultAddress{'K', 'B', '0', '0', '1'};

} // namespace

TEST(MailboxDevice, TracesEveryAccessWithItsOutcome) {
    MailboxHarness harness;
    Faults unplug;
    // The address request is block 1 and the capacity request block 2, so the limit is reached
    // between that write and its read.
    unplug.unplugAfterBlocks = 2;
    harness.device.Faults().Apply(unplug);
    const CommandBlock getAddress = Make(BuildGetAddress, Address{});
    const CommandBlock getCapacity = Make(BuildGetBatteryCapacity);
    const CommandBlock setCapacity = Make(BuildSetBatteryCapacity, std::uint8_t{1});

    const Exchange first = Send(harness.device, getAddress);
    EXPECT_EQ(first.readError, 0);
    EXPECT_EQ(ReplyAddress(first.reply), kDefaultAddress);
    const Exchange second = Send(harness.device, getCapacity);
    EXPECT_EQ(second.writeError, 0);
    EXPECT_EQ(second.readError, EIO) << "unplugged after two blocks";
    EXPECT_EQ(harness.device.Write(setCapacity.bytes), EIO);
    // Byte 0 is still the reply to the capacity request: that block was delivered, only its reply
    // could not be read.
    EXPECT_EQ(harness.model.Sector().bytes[0], 120) << "a refused block never reaches the keyboard";

    const auto records = harness.Records();
    // A refused write is recorded with the block that was sent, a failed read with a block of
    // zeros.
    const struct {
        TraceKind kind;
        std::uint16_t error;
        CommandBlock block;
    } expected[] = {{TraceKind::write, 0, getAddress},
                    {TraceKind::read, 0, first.reply},
                    {TraceKind::write, 0, getCapacity},
                    {TraceKind::read, EIO, CommandBlock{}},
                    {TraceKind::write, EIO, setCapacity}};
    // Stops the test on a mismatch, since the loop indexes both lists by the number of records.
    ASSERT_EQ(records.size(), std::size(expected));
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].kind, expected[i].kind);
        EXPECT_EQ(records[i].error, expected[i].error);
        EXPECT_EQ(records[i].block.bytes, expected[i].block.bytes);
    }
}

TEST(MailboxDevice, ReplyFaultsSpoilWhatTheUpdaterReads) {
    const CommandBlock getMain = Make(BuildGetModuleInfo, std::uint16_t{MODULE_MAIN});
    const CommandBlock getAddress = Make(BuildGetAddress, Address{});
    for (const ReplyFault fault : {ReplyFault::wrongTag, ReplyFault::garbage}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // A new harness for each fault keeps the records and the model's state apart.
        MailboxHarness harness;
        Faults spoil;
        spoil.reply = fault;
        harness.device.Faults().Apply(spoil);

        const Exchange module = Send(harness.device, getMain);
        const ModuleInfoReply info(module.reply);
        // Both faults must spoil the tag; the checks below tell them apart by what else they
        // change.
        EXPECT_FALSE(info.TagEquals("DEVEDIDED"));
        EXPECT_EQ(harness.Records().back().block.bytes, module.reply.bytes)
            << "the trace holds what was actually returned";

        const Exchange address = Send(harness.device, getAddress);
        if (fault == ReplyFault::wrongTag) {
            EXPECT_EQ(info.Version(), (Version{1, 0, 12})) << "only the tag is wrong";
            EXPECT_EQ(ReplyAddress(address.reply), kDefaultAddress) << "only module info has a tag";
        } else {
            // Garbage spoils replies without a tag as well.
            EXPECT_NE(ReplyAddress(address.reply), kDefaultAddress);
        }
    }
}

TEST(MailboxDevice, LatencyDelaysEveryAccess) {
    MailboxHarness harness;
    Faults slow;
    slow.latency = 20ms;
    harness.device.Faults().Apply(slow);
    const auto start = std::chrono::steady_clock::now();
    Send(harness.device, Make(BuildGetBatteryCapacity));
    // Send makes two accesses of 20 ms each. Only the lower bound is checked, because a sleep may
    // take longer than asked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 40ms);
}

TEST(MailboxDevice, ControlFileChangesApplyAtTheNextAccess) {
    MailboxHarness harness;
    const auto path = harness.dir / "control";
    // The harness's own device has no control file, so a second device is built on the same model
    // and trace. The file does not exist yet, which means no faults for the first write.
    ControlFile control(path);
    MailboxDevice device(harness.model, harness.trace, &control);
    const CommandBlock block = Make(BuildGetBatteryCapacity);

    EXPECT_EQ(device.Write(block.bytes), 0);
    // Written under another name and then renamed, so the device cannot see a half-written file.
    std::ofstream(harness.dir / "control.new") << "unplug_after=0\n";
    std::filesystem::rename(harness.dir / "control.new", path);
    // A limit of 0 blocks fails this write at once; removing the file clears the fault again.
    EXPECT_EQ(device.Write(block.bytes), EIO);
    std::filesystem::remove(path);
    EXPECT_EQ(device.Write(block.bytes), 0);
}
