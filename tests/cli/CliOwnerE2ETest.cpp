// SPDX-License-Identifier: MIT
// kesta-keyboard run by an ordinary user on a keyboard volume handed to that user, as a
// desktop mounts it: found through udev's by-label link, the mailbox the user's own.
// With --drive, the mailbox is used only when it belongs to the caller or to root, as
// the file that was opened shows it.
#include "CliTestSupport.h"
#include "ExpectedBlocks.h"
#include "ScratchMount.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// A mailbox that another user creates in a directory open to all, such as /dev/shm,
// after the tool has looked and before it opens: whatever was looked at before the
// open says nothing about the file opened. The tool runs under gdb, which stops it as
// it opens the mailbox; the other user plants the file then.
TEST(CliOwnerRaceE2E, AMailboxPlantedBeforeTheOpenGetsNothing) {
    if (::geteuid() != 0 || !::getpwnam(kUser))
        GTEST_SKIP() << "needs root, for the mount, and an account " << kUser;
    if (std::system("gdb --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs gdb to stop the tool between its check and its open";
    const ScratchMount shared("tmpfs", "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=1777");
    const std::filesystem::path planted = shared.Dir() / "VARARIVE.SYS";
    const std::string plant = "shell setpriv --reuid=" + std::string(kUser) +
                              " --regid=" + std::to_string(::getpwnam(kUser)->pw_gid) +
                              " --clear-groups sh -c 'head -c 4096 /dev/zero >" + planted.string() +
                              "'";

    // LeakSanitizer cannot run under a debugger and would end a sanitized tool with its
    // own failure at exit; the tool's other checks stay on.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck =
        "set environment ASAN_OPTIONS=" + std::string(sanitizerOptions ? sanitizerOptions : "") +
        ":detect_leaks=0";

    const ToolRun run = RunTool({"info", "--drive", shared.Dir().string()},
                                {"gdb", "-nx", "-batch", "-ex", "set debuginfod enabled off", "-ex",
                                 noLeakCheck, "-ex", "break CFile::Open", "-ex", "run", "-ex",
                                 plant, "-ex", "continue", "--args"});

    ASSERT_TRUE(std::filesystem::exists(planted)) << run.out << run.err;
    std::ifstream file(planted, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes.size(), 4096u);
    EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos)
        << "blocks were written into the planted file";
    EXPECT_NE(run.out.find("exited with code 04"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.err.find("neither to you nor to root"), std::string::npos) << run.err;
}

} // namespace
