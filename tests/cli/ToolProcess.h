// SPDX-License-Identifier: MIT
// kesta-keyboard run as a process of its own, as a user or a script runs it: its exit
// status and everything it wrote to stdout and stderr.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct ToolRun {
    int exitStatus = -1; // 128 + the signal when a signal ended it
    std::string out;
    std::string err;
};

class ToolProcess {
public:
    // Starts the tool with these arguments, through `prefix` when it is not empty
    // (e.g. {"setpriv", "--reuid=nobody", ...}). Throws std::system_error.
    explicit ToolProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& prefix = {});
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    void Signal(int signal) const;
    // Stops reading its stderr, as a pager or `tee` that has ended: from now on its
    // writes there meet a pipe nobody reads.
    void CloseStderr();
    // Reads its output to the end and waits for it to exit.
    ToolRun Wait();

private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

// Runs the tool to its end.
ToolRun RunTool(const std::vector<std::string>& arguments,
                const std::vector<std::string>& prefix = {});
