// SPDX-License-Identifier: MIT
// A helper process of a test, ended with SIGTERM and reaped when the object goes, and
// ended by the kernel when the test process dies first.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class ChildProcess {
public:
    // Runs argv (argv[0] a path) with the test's environment. Its standard output goes
    // to a pipe when captureOutput is set (see ReadLine), else it is the test's.
    // Throws std::system_error when it cannot be started.
    explicit ChildProcess(const std::vector<std::string>& argv, bool captureOutput = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output, without the newline; "" at its end.
    std::string ReadLine();
    // True while it has not exited.
    bool Running();

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_exited = false;
};
