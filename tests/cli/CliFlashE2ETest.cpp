// SPDX-License-Identifier: MIT
// kesta-keyboard flash against the simulated keyboard: the window's blocks byte for
// byte, the new version read back, a keyboard unplugged half-way, and an interrupt
// held until the writing is over.
#include "CliTestSupport.h"
#include "ExpectedBlocks.h"
#include "FirmwareImage.h"
#include "TempDir.h"
#include "UpdateBlocks.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace {

using Messages = std::vector<std::string>;

const Messages kUpdateLog = {
    "File opened successfully.",
    "Flash erase started.",
    "Flash erase finished successfully.",
    "Writing flash memory started.",
    "Writing flash memory finished successfully.",
};

class CliFlashE2E : public CliE2ETest {
protected:
    std::string WriteImage(const std::vector<std::uint8_t>& bytes) const {
        const std::filesystem::path path = dir / "update.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    TempDir dir;
};

Messages Concat(Messages a, const Messages& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(CliFlashE2E, FlashSendsTheWindowsBlocksAndReportsTheImagesVersion) {
    const std::vector<std::uint8_t> image = MakeFirmwareImage(300 * 256 + 100, {2, 3, 4});
    const std::string path = WriteImage(image);
    const Address address = CurrentAddress();

    const ToolRun run = RunOnKeyboard({"flash", path, "--json"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    ExpectBlocks(Keyboard().ReceivedBlocks(),
                 Blocks({RefreshBlocks({}), UpdateBlocks(image, address)}));

    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["ok"], true);
    EXPECT_EQ(json["command"], "flash");
    EXPECT_EQ(json["drive"], Keyboard().MountPoint().string());
    EXPECT_EQ(json["firmware_version"], "2.3.4");
    EXPECT_TRUE(json["battery_capacity_mah"].is_number_integer());
    EXPECT_TRUE(json["error"].is_null());
    EXPECT_EQ(LoggedMessages(json["log"]),
              Concat(Concat({"Connected."}, kUpdateLog), {"Disconnected."}));
    // stderr is no terminal here: the log lines and no progress line.
    EXPECT_EQ(LoggedMessages(run.err), LoggedMessages(json["log"]));
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
}

TEST_F(CliFlashE2E, UnplugHalfwayIsADeviceErrorNamingTheFailingPage) {
    const std::string path = WriteImage(MakeFirmwareImage(20 * 256, {2, 0, 0}));
    // Connect's refresh (10 accesses), two write-enables, the erase and pages 2 to 11
    // get through; page 12 does not.
    Keyboard().SetFaults("unplug_after_accesses=23\n");

    const ToolRun run = RunOnKeyboard({"flash", path, "--json"});

    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(Keyboard().ReceivedBlocks().size(), 5u + 2 + 1 + 10);
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["ok"], false);
    EXPECT_EQ(json["error"]["code"], "device-error");
    EXPECT_EQ(json["error"]["message"], "ERROR! Failed to write flash page number 12!");
    // The update empties the fields before its refresh, which reads nothing.
    for (const char* value : {"address", "battery_capacity_mah", "firmware_version",
                              "bootloader_version", "updater_version"})
        EXPECT_TRUE(json[value].is_null()) << value;
    EXPECT_NE(run.err.find("ERROR! Failed to write flash page number 12!"), std::string::npos);
}

// A signal during the pages, as from a terminal (SIGINT, and SIGQUIT from Ctrl+\), the
// system (SIGTERM) or a terminal that went away (SIGHUP); once with the stderr pipe closed before
// it, as when Ctrl+C ends the `tee` the tool writes its log into.
struct InterruptCase {
    const char* name;
    int signal;
    bool stderrClosed;
};

// gtest names the case in its output instead of printing its bytes.
void PrintTo(const InterruptCase& interrupt, std::ostream* out) {
    *out << interrupt.name;
}

class CliFlashInterruptE2E : public CliFlashE2E,
                             public ::testing::WithParamInterface<InterruptCase> {};

bool EraseReceived(const SimulatedKeyboard& keyboard) {
    for (const CommandBlock& block : keyboard.ReceivedBlocks())
        if (CodeOf(block) == CMD_ERASE_FLASH)
            return true;
    return false;
}

TEST_P(CliFlashInterruptE2E, InterruptDuringTheWritingWaitsForItsEndAndTheRefresh) {
    const std::vector<std::uint8_t> image = MakeFirmwareImage(3000 * 256, {3, 1, 4});
    const std::string path = WriteImage(image);
    const Address address = CurrentAddress();
    // Slow enough that the signal surely comes during the pages.
    Keyboard().SetFaults("latency_us=300\n");

    ToolProcess tool({"flash", path, "--json", "--drive", Keyboard().MountPoint().string()});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!EraseReceived(Keyboard()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(EraseReceived(Keyboard()));
    if (GetParam().stderrClosed)
        tool.CloseErrors();
    tool.Signal(GetParam().signal);
    const ToolRun run = tool.Wait();

    EXPECT_EQ(run.exitStatus, 130) << run.err;
    // Every page, the first two last, and the refresh after them.
    ExpectBlocks(Keyboard().ReceivedBlocks(),
                 Blocks({RefreshBlocks({}), UpdateBlocks(image, address)}));
    if (!GetParam().stderrClosed) {
        EXPECT_NE(run.err.find("interrupt received"), std::string::npos) << run.err;
    }
    const nlohmann::json json = JsonOutput(run);
    EXPECT_EQ(json["error"]["code"], "interrupted");
    EXPECT_EQ(json["firmware_version"], "3.1.4");
    EXPECT_EQ(LoggedMessages(json["log"]),
              Concat(Concat({"Connected."}, kUpdateLog), {"Disconnected."}));
}

INSTANTIATE_TEST_SUITE_P(Signals, CliFlashInterruptE2E,
                         ::testing::Values(InterruptCase{"SIGINT", SIGINT, false},
                                           InterruptCase{"SIGTERM", SIGTERM, false},
                                           InterruptCase{"SIGHUP", SIGHUP, false},
                                           InterruptCase{"SIGQUIT", SIGQUIT, false},
                                           InterruptCase{"SIGINTWithStderrClosed", SIGINT, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
