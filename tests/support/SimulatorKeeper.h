// SPDX-License-Identifier: MIT
// Runs sim-up and, later, sim-down for one simulator instance from a helper process of
// its own, so that sim-down also runs when the test process dies: crashed, killed by a
// test runner's time-out, or stopped with Ctrl-C.
//
// The keeper is detached (no descendant of the test process, in a session of its
// own), so neither a runner's kill of the test's process tree nor the terminal's
// signals reach it. It runs sim-up at once and reports its exit code, then waits for
// the end of a pipe that only the test process holds, and then runs sim-down. One
// process running both scripts in turn means sim-down never races a sim-up that is
// still at work.
#pragma once

#include "ChildProcess.h"

#include <string>
#include <vector>

class SimulatorKeeper {
public:
    // upCommand and downCommand are argv vectors whose first element is a path.
    // Returns once sim-up has finished. Throws std::system_error when the keeper
    // cannot be started.
    SimulatorKeeper(const std::vector<std::string>& upCommand,
                    const std::vector<std::string>& downCommand);
    // Lets the keeper run sim-down and waits until it has finished.
    ~SimulatorKeeper();
    SimulatorKeeper(const SimulatorKeeper&) = delete;
    SimulatorKeeper& operator=(const SimulatorKeeper&) = delete;

    // sim-up's exit code; -1 when it did not report one.
    int UpStatus() const { return m_upStatus; }

private:
    // Its input closing tells it to take the instance down; its output carries sim-up's
    // exit code, then ends when sim-down is done.
    ChildProcess m_keeper;
    int m_upStatus = -1;
};
