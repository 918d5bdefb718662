// Running the sim-up/sim-down scripts from a test process, and making sure sim-down
// still runs when that process dies without tearing down.
#pragma once

#include <string>
#include <vector>

// Runs argv[0] (a path) with argv, stdout discarded, stderr shared, no descriptors
// beyond 0-2 inherited. Returns the exit code, or -1 when it could not run or died of
// a signal.
int RunProcess(const std::vector<std::string>& argv);

// Runs a command once this process is gone, unless it was disarmed first. A watcher
// process (detached, in a session of its own, so neither a test runner's kill of the
// test's process tree nor a terminal's Ctrl-C reaches it) waits for the end of a pipe
// that only this object holds; the destructor disarms it.
class RunOnCrash {
public:
    explicit RunOnCrash(const std::vector<std::string>& argv);
    ~RunOnCrash();
    RunOnCrash(const RunOnCrash&) = delete;
    RunOnCrash& operator=(const RunOnCrash&) = delete;

private:
    int m_pipe = -1;
};
