// SPDX-License-Identifier: MIT
// kesta-keyboard info against a keyboard that starts with values of its own: what is
// printed comes from the keyboard, in both output forms.
#include "CliTestSupport.h"
#include "ExpectedBlocks.h"

namespace {

class CliStartUpE2E : public CliE2ETest {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.extraArguments = {"--address",        "QZ042", "--capacity",           "37",
                                  "--main-version",   "2.3.4", "--bootloader-version", "5.6.7",
                                  "--update-version", "8.9.10"};
        StartSimulator(options);
    }
};

TEST_F(CliStartUpE2E, InfoFindsTheKeyboardAndPrintsItsFiveValues) {
    // Searched for by its label: no --drive.
    const ToolRun run = RunTool({"info"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Address: QZ042\n"
                       "Battery capacity: 370\n"
                       "Firmware version: 2.3.4\n"
                       "Bootloader version: 5.6.7\n"
                       "Updater version: 8.9.10\n");
    EXPECT_EQ(LoggedMessages(run.err), (std::vector<std::string>{"Connected.", "Disconnected."}));
    // Connect's refresh alone, from a cache that starts empty.
    EXPECT_EQ(Keyboard().ReceivedBlocks(), RefreshBlocks({}));
}

TEST_F(CliStartUpE2E, InfoAsJsonHasEveryFieldTyped) {
    const ToolRun run = RunOnKeyboard({"info", "--json"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const nlohmann::json json = JsonOutput(run);
    const nlohmann::json expected = {
        {"ok", true},
        {"command", "info"},
        {"drive", Keyboard().MountPoint().string()},
        {"address", "QZ042"},
        {"battery_capacity_mah", 370},
        {"firmware_version", "2.3.4"},
        {"bootloader_version", "5.6.7"},
        {"updater_version", "8.9.10"},
        {"log", json["log"]},
        {"error", nullptr},
    };
    EXPECT_EQ(json, expected);
    EXPECT_EQ(LoggedMessages(json["log"]),
              (std::vector<std::string>{"Connected.", "Disconnected."}));
}

} // namespace
