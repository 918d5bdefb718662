// SPDX-License-Identifier: MIT
// kesta-keyboard's list and changes against the simulated keyboard: the blocks that
// reach the keyboard are the window's, the values printed are the keyboard's, and a
// keyboard that fails or a mailbox held elsewhere ends the run with its own status.
#include "CliTestSupport.h"
#include "ExpectedBlocks.h"
#include "device/CFile.h"
#include "device/Mailbox.h"

namespace {

using Messages = std::vector<std::string>;

// Adds nothing to the base fixture. The tests that change a value ask for the current address
// first and build their expected blocks from it, so they don't depend on what an earlier test left
// in the keyboard.
class CliChangesE2E : public CliE2ETest {};

TEST_F(CliChangesE2E, ListShowsTheKeyboardVolumeWithItsDevice) {
    const ToolRun run = RunTool({"list"});

    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The whole output is compared, so a second volume in the list or a missing tab or newline
    // fails the test.
    EXPECT_EQ(run.out, Keyboard().MountPoint().string() + '\t' + Keyboard().LoopDevice() + '\n');
    // Listing must not access the mailbox at all, neither by a write nor by a read.
    EXPECT_TRUE(Keyboard().Trace().empty());
}

TEST_F(CliChangesE2E, SetAddressSendsTheWindowsBlocksAndPrintsTheNewAddress) {
    const Address before = CurrentAddress();
    // Picks an address the keyboard doesn't have yet: if it is already QX777, QX778 is set.
    // Otherwise the old address could pass for the new one in the output.
    const std::string next = before == AddressOf("QX777") ? "QX778" : "QX777";

    const ToolRun run = RunOnKeyboard({"set-address", next});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The refresh on connecting is expected with an empty address, the one after the change with
    // the address from before it, not with the new one.
    EXPECT_EQ(Keyboard().ReceivedBlocks(),
              Blocks({RefreshBlocks({}),
                      {WriteEnableBlock(), SetAddressBlock(AddressOf(next))},
                      RefreshBlocks(before)}));
    EXPECT_EQ(
        LoggedMessages(run.err),
        (Messages{"Connected.", "Address succesfully changed to " + next + "!", "Disconnected."}));
    // The log line above only repeats the argument; this line on stdout shows the address the tool
    // ends up with.
    EXPECT_NE(run.out.find("Address: " + next + '\n'), std::string::npos) << run.out;
}

TEST_F(CliChangesE2E, SetCapacityConvertsTheEntryAsTheWindowDoesAndQuotesItAsTyped) {
    const Address address = CurrentAddress();

    // The number the entry starts with counts, in units of 10 mAh.
    const ToolRun run = RunOnKeyboard({"set-capacity", "1509 mAh"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // 1509 / 10 gives 150 with the remainder dropped, so the block carries 150, and the capacity
    // printed afterwards is 150 * 10 = 1500, while the log keeps the 1509 that was typed.
    EXPECT_EQ(Keyboard().ReceivedBlocks(), Blocks({RefreshBlocks({}),
                                                   {WriteEnableBlock(), SetCapacityBlock(150)},
                                                   RefreshBlocks(address)}));
    EXPECT_EQ(LoggedMessages(run.err),
              (Messages{"Connected.", "Battery capacity succesfully changed to 1509 mAh!",
                        "Disconnected."}));
    EXPECT_NE(run.out.find("Battery capacity: 1500\n"), std::string::npos) << run.out;
}

TEST_F(CliChangesE2E, QuietLeavesTheLogOffStderrButNotOutOfTheJson) {
    const ToolRun run = RunOnKeyboard({"info", "--quiet", "--json"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // --quiet empties stderr only; the JSON log still has both messages.
    EXPECT_EQ(LoggedMessages(JsonOutput(run)["log"]), (Messages{"Connected.", "Disconnected."}));
}

TEST_F(CliChangesE2E, WriteModeRefusedByTheKeyboardIsADeviceErrorAndNothingMoreIsSent) {
    // The refresh of Connect goes through (5 requests, 5 replies); the write-enable
    // does not.
    Keyboard().SetFaults("unplug_after_accesses=10\n");

    // The ten accesses of the refresh use up the limit, so the write-enable, the eleventh, is the
    // first to fail.
    const ToolRun run = RunOnKeyboard({"set-address", "QX999", "--json"});

    EXPECT_EQ(run.exitStatus, 1);
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["ok"], false);
    EXPECT_EQ(json["error"]["code"], "device-error");
    EXPECT_EQ(json["error"]["message"], "ERROR! Can't switch to write mode!");
    // With --json the error still goes to stderr too, prefixed with the program's name.
    EXPECT_NE(run.err.find("kesta-keyboard: ERROR! Can't switch to write mode!\n"),
              std::string::npos)
        << run.err;
    // Just the five blocks of the first refresh: the failed write-enable is not counted as
    // received, and neither a set-address block nor a second refresh follows it.
    EXPECT_EQ(Keyboard().ReceivedBlocks(), RefreshBlocks({}));
}

TEST_F(CliChangesE2E, ReadFailingOnTheDeviceIsADeviceErrorWithTheSystemsReason) {
    // The reply to the first request of Connect's refresh cannot be read.
    Keyboard().SetFaults("fail_read=1\n");

    const ToolRun run = RunOnKeyboard({"info", "--json"});

    EXPECT_EQ(run.exitStatus, 1);
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["error"]["code"], "device-error");
    // The expected text is built by the same exception class from EIO and the mailbox path, so the
    // test follows its wording.
    EXPECT_EQ(json["error"]["message"],
              CFileException(CFileException::CauseFromErrno(EIO), EIO, Keyboard().MailboxPath())
                  .Description());
    EXPECT_TRUE(json["address"].is_null());
    EXPECT_TRUE(json["firmware_version"].is_null());
}

TEST_F(CliChangesE2E, VersionThatCannotBeReadFailsTheRunAndIsNull) {
    Keyboard().SetFaults("reply=wrong-tag\n");

    const ToolRun run = RunOnKeyboard({"info", "--json"});

    EXPECT_EQ(run.exitStatus, 1);
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["error"]["code"], "device-error");
    EXPECT_EQ(json["error"]["message"], "ERROR! Reading main module version failed!");
    // The address was read before the versions failed and is still reported, although the run ends
    // with an error.
    EXPECT_TRUE(json["address"].is_string());
    for (const char* version : {"firmware_version", "bootloader_version", "updater_version"})
        EXPECT_TRUE(json[version].is_null()) << version;
}

TEST_F(CliChangesE2E, MailboxHeldByAnotherProgramIsStatusFourWithTheReason) {
    // Stays open until the test ends, so the mailbox is still held while the tool runs as a child
    // process.
    CFile holder;
    CFileException held(CFileException::none, 0, {});
    ASSERT_TRUE(holder.Open(Keyboard().MailboxPath(), kMailboxOpenFlags, &held))
        << held.Description();
    CFileException expected(CFileException::none, 0, {});
    CFile second;
    // This second open has to fail as the tool's will; it fills expected with the reason the tool
    // must report.
    ASSERT_FALSE(second.Open(Keyboard().MailboxPath(), kMailboxOpenFlags, &expected));

    // Found by its label, as without --drive.
    const ToolRun run = RunTool({"info", "--json"});

    EXPECT_EQ(run.exitStatus, 4) << run.err;
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["error"]["code"], "mailbox-unavailable");
    EXPECT_EQ(json["error"]["message"], expected.Description());
    // The drive is reported even though its mailbox could not be opened, as the volume itself was
    // found.
    EXPECT_EQ(json["drive"], Keyboard().MountPoint().string());
    EXPECT_TRUE(Keyboard().Trace().empty());
}

} // namespace
