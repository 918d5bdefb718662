// SPDX-License-Identifier: MIT
// The fixture's promise: a test process that dies without tearing down still leaves
// no mount, loop device, simulator process or state behind.
#include "SimulatedKeyboardTest.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty string, not an error. Leftover relies on this for
// block devices without a loop/backing_file and for processes that end while /proc is being
// walked.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// What is still there of the instance in stateDir; "" when nothing.
std::string Leftover(const std::filesystem::path& stateDir) {
    // The path of the state directory is the one mark shared by everything an instance leaves, so
    // each search below is a plain substring match on it.
    const std::string key = stateDir.string();
    if (std::filesystem::exists(stateDir))
        return "the state directory";
    if (Slurp("/proc/self/mountinfo").find(key) != std::string::npos)
        return "a mount";
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", ignored))
        if (Slurp(entry.path() / "loop/backing_file").find(key) != std::string::npos)
            return "loop device " + entry.path().filename().string();
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        std::string cmdline = Slurp(entry.path() / "cmdline");
        std::ranges::replace(cmdline, '\0', ' ');
        // Both must match: the path alone could stand in an unrelated process's arguments, and the
        // name alone could belong to another instance.
        if (cmdline.find("kesta-keyboard-sim") != std::string::npos &&
            cmdline.find(key) != std::string::npos)
            return "process " + entry.path().filename().string();
    }
    return {};
}

} // namespace

class SimulatorFixture : public NeedsSimulator {};

TEST_F(SimulatorFixture, KilledTestProcessLeavesNothingBehind) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        const SimulatedKeyboard keyboard;
        const std::string stateDir = keyboard.StateDir().string() + '\n';
        // Written only after the constructor has returned, so a path in the pipe proves that the
        // simulator came up. The kill that follows keeps the keyboard's destructor from running.
        [[maybe_unused]] const auto written = ::write(ends[1], stateDir.data(), stateDir.size());
        ::raise(SIGKILL);
    }
    ::close(ends[1]);
    std::string stateDir;
    char c;
    // Ends at the newline, or at end of file when the child died before writing. The parent has to
    // close its own write end first, or that end of file would never come.
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        stateDir += c;
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_FALSE(stateDir.empty()) << "the simulator did not come up in the child";

    std::string left = Leftover(stateDir);
    // The cleanup starts only after the child's death and runs alongside this test, so poll for up
    // to 200 * 50 ms = 10 s.
    for (int i = 0; i < 200 && !left.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        left = Leftover(stateDir);
    }
    EXPECT_EQ(left, "") << "left behind by " << stateDir;
}
