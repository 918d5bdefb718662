// SPDX-License-Identifier: MIT
#include "ToolProcess.h"

namespace {

// Puts together the tool's command line and starts it as a child with null input and piped output
// and errors; RunTool also waits for its end. The prefix goes first, so {"setpriv"} with {"x"}
// gives setpriv, the tool, x.
std::vector<std::string> ToolCommand(const std::vector<std::string>& arguments,
                                     const std::vector<std::string>& prefix) {
    std::vector<std::string> command = prefix;
    command.push_back(KESTA_KEYBOARD_TOOL);
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

} // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& prefix)
    : ChildProcess(ToolCommand(arguments, prefix), {.input = ChildStream::null,
                                                    .output = ChildStream::piped,
                                                    .errors = ChildStream::piped}) {}

ToolRun RunTool(const std::vector<std::string>& arguments, const std::vector<std::string>& prefix) {
    // The temporary lives until the full expression ends, so Wait() returns before it is
    // destroyed.
    return ToolProcess(arguments, prefix).Wait();
}
