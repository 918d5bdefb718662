// SPDX-License-Identifier: MIT
// The device link's mailbox routines against the simulated keyboard: blocks arrive
// byte-exact and in order, replies come back through the same sector.
#include "FirmwareImage.h"
#include "MailboxSession.h"
#include "sim/StartUpState.h"

#include <algorithm>
#include <functional>

namespace {

const Address kCachedAddress{'K', 'B', '0', '0', '1'};

// Pages are numbered from 0, so page 3 of a four-page image is its last. The image must hold (page
// + 1) * kPageSize bytes, because copy_n does not check.
Page PageOf(const std::vector<std::uint8_t>& image, std::uint16_t page) {
    Page data;
    std::copy_n(image.begin() + page * kPageSize, kPageSize, data.begin());
    return data;
}

} // namespace

class Mailbox : public MailboxSession {};

TEST_F(Mailbox, IsHeldExclusivelyWhileOpen) {
    // A second handle in the same process is refused too, so the lock belongs to the open file and
    // not to the process.
    CFile second;
    CFileException error(CFileException::none, 0, "");
    EXPECT_FALSE(second.Open(Keyboard().MailboxPath(), kMailboxOpenFlags, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation) << error.Description();

    g_mailboxFile.Close();
    EXPECT_TRUE(second.Open(Keyboard().MailboxPath(), kMailboxOpenFlags, &error))
        << error.Description();
}

TEST_F(Mailbox, EveryCommandReachesTheKeyboardByteExactAndInOrder) {
    Page page;
    // The bytes count down from 255, so neighbours differ and a shifted or dropped byte shows up
    // in the comparison.
    for (std::size_t i = 0; i < page.size(); ++i)
        page[i] = static_cast<std::uint8_t>(255 - i);
    const Address address{'A', 'B', 'C', 'D', 'E'};
    // Each entry fixes its command's arguments, so that builders with different signatures fit one
    // array. The comparison below is between bytes sent and bytes received: it checks the
    // transport, not how a builder encodes its command.
    const std::function<void(CommandBlock&)> builders[] = {
        BuildWriteEnable,
        [&](CommandBlock& b) { BuildSetAddress(b, address); },
        [&](CommandBlock& b) { BuildGetAddress(b, address); },
        [](CommandBlock& b) { BuildSetBatteryCapacity(b, 0xA5); },
        BuildGetBatteryCapacity,
        [](CommandBlock& b) { BuildEraseFlash(b, 0x0102); },
        [&](CommandBlock& b) { BuildWritePage(b, 0x0201, page); },
        [](CommandBlock& b) { BuildGetModuleInfo(b, MODULE_MAIN); },
        [](CommandBlock& b) { BuildGetModuleInfo(b, MODULE_BOOTLOADER); },
        [](CommandBlock& b) { BuildGetModuleInfo(b, MODULE_UPDATE); },
    };
    // Copies are kept because each builder writes into the same g_command.
    std::vector<CommandBlock> sent;
    for (const auto& build : builders)
        sent.push_back(Send(build));

    const auto received = Keyboard().ReceivedBlocks();
    // Fatal, since the loop indexes received by the positions of sent.
    ASSERT_EQ(received.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(received[i].bytes, sent[i].bytes) << "block " << i;
}

TEST_F(Mailbox, RepliesFollowTheirRequests) {
    const Address address{'Z', 'Z', '1', '2', '3'};
    // Other tests of the suite may have changed the state: only what this test set is
    // known.
    Send(BuildWriteEnable);
    Send(BuildSetAddress, std::span(address));
    // The address in the request differs from the one just set, so ZZ123 cannot be the request's
    // own argument read back.
    EXPECT_EQ(ReplyAddress(Ask(BuildGetAddress, kCachedAddress)), address);
    Send(BuildSetBatteryCapacity, std::uint8_t{99});
    EXPECT_EQ(ReplyBatteryCapacity(Ask(BuildGetBatteryCapacity)), 99);
    const ModuleInfoReply bootloader(Ask(BuildGetModuleInfo, std::uint16_t{MODULE_BOOTLOADER}));
    EXPECT_TRUE(bootloader.TagEquals("ORVKBBOOT0"));
    EXPECT_EQ(bootloader.Version(), (Version{1, 0, 3}));

    // Each read came straight after its request, and returned the reply to it.
    const auto trace = Keyboard().Trace();
    std::size_t reads = 0;
    for (std::size_t i = 0; i < trace.size(); ++i) {
        if (trace[i].kind != TraceKind::read)
            continue;
        ++reads;
        // Guards trace[i - 1]: the index is unsigned and would wrap at 0.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(trace[i - 1].kind, TraceKind::write);
        EXPECT_EQ(trace[i].error, 0);
    }
    // One read for each Ask above. Without this count, a trace that recorded no reads would pass
    // the loop unchecked.
    EXPECT_EQ(reads, 3u);
}

TEST_F(Mailbox, FlashingAnImageChangesTheMainModuleVersion) {
    const auto image = MakeFirmwareImage(4 * kPageSize, {2, 3, 4});
    const Version before =
        ModuleInfoReply(Ask(BuildGetModuleInfo, std::uint16_t{MODULE_MAIN})).Version();
    // The image's version must be new to the keyboard, or the checks before and after the last
    // page could not tell the old firmware from the new.
    ASSERT_NE(before, (Version{2, 3, 4}));
    Send(BuildWriteEnable);
    Send(BuildEraseFlash, std::uint16_t{4});
    // Page 1 is held back. With three of the four pages written the keyboard must still report the
    // old version, and only the last page switches it to 2.3.4. The typed loop variable turns the
    // int literals into the 16-bit page numbers the builder is given.
    for (const std::uint16_t page : {2, 3, 0})
        Send(BuildWritePage, page, PageOf(image, page));
    EXPECT_EQ(ModuleInfoReply(Ask(BuildGetModuleInfo, std::uint16_t{MODULE_MAIN})).Version(),
              before)
        << "not complete before page 1";
    Send(BuildWritePage, std::uint16_t{1}, PageOf(image, 1));
    const ModuleInfoReply main(Ask(BuildGetModuleInfo, std::uint16_t{MODULE_MAIN}));
    EXPECT_TRUE(main.TagEquals("DEVEDIDED"));
    EXPECT_EQ(main.Version(), (Version{2, 3, 4}));
}

class MailboxWithStartUpState : public MailboxSession {
public:
    // Runs once before the first test of this suite and hides the base's version. The state is
    // given as start-up arguments, so tests that need it have a suite, and a simulator, of their
    // own.
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.extraArguments = StartUpOptions(kStartUpState);
        StartSimulator(options);
    }
};

TEST_F(MailboxWithStartUpState, RepliesCarryIt) {
    // Exchange copies a finished request into g_command, sends it and returns the reply, which
    // lets the check work on blocks without knowing about the mailbox.
    ExpectRepliesCarry(kStartUpState, Exchange);
}
