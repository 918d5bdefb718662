// SPDX-License-Identifier: MIT
// kesta-keyboard run as a process of its own, as a user or a script runs it: no
// standard input (it must never wait for an answer), its exit status and everything
// it wrote to stdout and stderr.
#pragma once

#include "ChildProcess.h"

#include <string>
#include <vector>

using ToolRun = ChildRun;

class ToolProcess : public ChildProcess {
public:
    // Starts the tool with these arguments, through `prefix` when it is not empty
    // (e.g. {"setpriv", "--reuid=nobody", ...}). Throws std::system_error.
    explicit ToolProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& prefix = {});
};

// Runs the tool to its end.
ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::vector<std::string>& prefix = {});
