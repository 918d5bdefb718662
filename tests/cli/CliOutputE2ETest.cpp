// SPDX-License-Identifier: MIT
// What kesta-keyboard puts on stdout when it cannot be written: a stdout with no room.
#include "CliTestSupport.h"

namespace {

class CliOutputE2E : public CliE2ETest {};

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
