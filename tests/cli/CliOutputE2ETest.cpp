// SPDX-License-Identifier: MIT
// What kesta-keyboard puts on stdout when it cannot be trusted or cannot be written: a
// keyboard whose address holds terminal control bytes, and a stdout with no room.
#include "CliTestSupport.h"

namespace {

// ESC [ 2 J clears a terminal's screen; the backslash shows how a literal one reads.
constexpr char kControlAddress[] = "\x1b[2J\\";

class CliOutputE2E : public CliE2ETest {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.extraArguments = {"--address", kControlAddress};
        StartSimulator(options);
    }
};

TEST_F(CliOutputE2E, ControlBytesOfTheAddressArePrintedAsEscapes) {
    const ToolRun run = RunOnKeyboard({"info"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.out, "Address: \\x1B[2J\\x5C\n"
                       "Battery capacity: 1200\n"
                       "Firmware version: 1.0.12\n"
                       "Bootloader version: 1.0.3\n"
                       "Updater version: 1.1.0\n");
}

TEST_F(CliOutputE2E, JsonCarriesTheAddressAsTheKeyboardSentIt) {
    const ToolRun run = RunOnKeyboard({"info", "--json"});

    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(JsonOutput(run)["address"], kControlAddress);
}

// The tool with its stdout on /dev/full, where every write fails with ENOSPC.
std::vector<std::string> StdoutFull() {
    return {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
}

struct FullCase {
    std::string name;
    std::vector<std::string> arguments;
    int status;
};

TEST_F(CliOutputE2E, AnAnswerThatCannotBeWrittenIsNoSuccess) {
    const std::string drive = Keyboard().MountPoint().string();
    const std::vector<FullCase> cases = {
        {"values", {"info", "--drive", drive}, 1},
        {"JSON", {"info", "--json", "--drive", drive}, 1},
        {"help", {"--help"}, 1},
        // A run that failed keeps the status that says why.
        {"no keyboard", {"info", "--json", "--drive", "/nonexistent"}, 3},
    };
    for (const FullCase& full : cases) {
        SCOPED_TRACE(full.name);
        const ToolRun run = RunTool(full.arguments, StdoutFull());
        EXPECT_EQ(run.exitStatus, full.status) << run.err;
        EXPECT_NE(run.err.find("kesta-keyboard: cannot write the output"), std::string::npos)
            << run.err;
    }
}

} // namespace
