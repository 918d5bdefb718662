// SPDX-License-Identifier: MIT
// kesta-keyboard run by an ordinary user on a keyboard volume handed to that user, as a
// desktop mounts it: found through udev's by-label link, the mailbox the user's own.
// With --drive, the mailbox is used only when it belongs to the caller or to root.
#include "CliTestSupport.h"
#include "ExpectedBlocks.h"

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr char kUser[] = "nobody";

class CliOwnerE2E : public CliE2ETest {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.byLabelLink = true;
        options.extraArguments = {"--owner", kUser};
        StartSimulator(options);
    }

protected:
    void SetUp() override {
        CliE2ETest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (::geteuid() != 0 || !::getpwnam(kUser))
            GTEST_SKIP() << "needs root and an account " << kUser << " to run the tool as";
    }

    // The tool with the user's ids and none of root's groups.
    static std::vector<std::string> AsUser() {
        return {"setpriv", std::string("--reuid=") + kUser, "--regid=" + GroupOf(kUser),
                "--clear-groups", "--"};
    }

private:
    static std::string GroupOf(const char* user) {
        return std::to_string(::getpwnam(user)->pw_gid);
    }
};

TEST_F(CliOwnerE2E, OrdinaryUserFindsTheKeyboardAndChangesItsCapacity) {
    const ToolRun run = RunTool({"set-capacity", "800", "--json"}, AsUser());

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["battery_capacity_mah"], 800);
    EXPECT_EQ(json["drive"], Keyboard().MountPoint().string());
    // The simulator starts with the address KB001.
    EXPECT_EQ(Keyboard().ReceivedBlocks(), Blocks({RefreshBlocks({}),
                                                   {WriteEnableBlock(), SetCapacityBlock(80)},
                                                   RefreshBlocks(AddressOf("KB001"))}));
}

TEST_F(CliOwnerE2E, DriveNamedByItsOwnerIsUsed) {
    const ToolRun run =
        RunTool({"info", "--json", "--drive", Keyboard().MountPoint().string()}, AsUser());

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(JsonOutput(run)["address"], "KB001");
}

TEST_F(CliOwnerE2E, AnotherUsersMailboxIsRefusedBeforeAnythingIsSent) {
    // Root, as the user's mailbox could be a file that user planted in a shared
    // directory to play the keyboard.
    const ToolRun run = RunOnKeyboard({"info", "--json"});

    EXPECT_EQ(run.exitStatus, 4) << run.err;
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["error"]["code"], "mailbox-unavailable");
    EXPECT_EQ(json["error"]["message"],
              Keyboard().MailboxPath() + " belongs to user " +
                  std::to_string(::getpwnam(kUser)->pw_uid) +
                  ", neither to you nor to root; another user's file is not trusted as the "
                  "keyboard's mailbox.");
    EXPECT_TRUE(Keyboard().Trace().empty()) << "blocks sent";
}

} // namespace
