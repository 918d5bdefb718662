// SPDX-License-Identifier: MIT
#include "SimulatedKeyboard.h"

#include "SimulatorLock.h"
#include "device/Mailbox.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kSudo[] = "/usr/bin/sudo";

std::string ReadLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// Below root's base of scripts/sim-state, where nobody else can prepare anything.
// sim-up creates it, so that sim-down removes it too, also after a crash. The name
// starts with the user's uid, as the sudo wrapper of scripts/check-unprivileged
// requires.
std::string NewStateName() {
    static int instances = 0;
    return std::to_string(::getuid()) + '-' + std::to_string(::getpid()) + '-' +
           std::to_string(++instances);
}

constexpr char kStateBase[] = "/run/kesta-keyboard-sim";
// The state directory's subdirectory with the control file and the trace, the one
// part of it that sim-up hands to the user (scripts/sim-state).
constexpr char kUserDir[] = "user";

// KESTA_SIM_VIA_SUDO: the root-owned wrapper that sudo lets the user run.
const char* SudoWrapper() {
    const char* value = std::getenv("KESTA_SIM_VIA_SUDO");
    return value && value[0] == '/' ? value : nullptr;
}

// Test runs from other build trees on the same machine mount volumes with the same
// label, and the updater takes the last one mounted. Each test process holds this
// machine-wide lock from its first simulator until it exits; a volume left mounted by
// an earlier process while its keeper takes it down was mounted before ours, so it
// cannot win the scan.
// Read access is all flock needs, so test processes of other users can share it.
void HoldMachineWideLock() {
    static const int lock = [] {
        const int fd = OpenSimulatorLock();
        while (::flock(fd, LOCK_EX) != 0) {
            if (errno != EINTR)
                throw std::system_error(errno, std::generic_category(), "flock simulator lock");
        }
        return fd;
    }();
    static_cast<void>(lock);
}

// sim-up or sim-down ("up" or "down") for the state directory name. Through sudo, the
// wrapper runs the script as root with the project's simulator and hands the keyboard
// to the user; here, the test itself is root.
std::vector<std::string> Script(const char* action, const std::string& name) {
    if (const char* wrapper = SudoWrapper())
        return {kSudo, "-n", wrapper, action, name};
    const std::string stateDir = std::string(kStateBase) + '/' + name;
    if (std::string_view(action) == "down")
        return {KESTA_SIM_DOWN, "--state-dir", stateDir};
    return {KESTA_SIM_UP, "--state-dir", stateDir, "--sim-binary", KESTA_SIM_BINARY};
}

} // namespace

bool SimulatedKeyboard::ThroughSudo() {
    return SudoWrapper() != nullptr;
}

std::string SimulatedKeyboard::MissingPrerequisite() {
    if (std::getenv("KESTA_SIM_VIA_SUDO") && !ThroughSudo())
        return "KESTA_SIM_VIA_SUDO must be the absolute path of the sudo wrapper";
    if (ThroughSudo())
        return ::access(kSudo, X_OK) == 0 ? "" : "KESTA_SIM_VIA_SUDO needs sudo";
    if (::geteuid() != 0)
        return "the simulated keyboard needs root (FUSE mount, loop device, mount)";
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return "the simulated keyboard needs /dev/fuse";
    if (::access("/dev/loop-control", R_OK | W_OK) != 0)
        return "the simulated keyboard needs loop devices (/dev/loop-control)";
    return {};
}

SimulatedKeyboard::SimulatedKeyboard(const SimulatorOptions& options) {
    const std::string name = NewStateName();
    m_stateDir = std::filesystem::path(kStateBase) / name;
    HoldMachineWideLock();
    std::vector<std::string> up = Script("up", name);
    // A desktop hands a plugged-in drive to the user at the screen: udev links the
    // label, and udisks mounts it with the files belonging to that user (the sudo
    // wrapper passes --owner).
    if (options.byLabelLink || ThroughSudo())
        up.emplace_back("--by-label-link");
    if (options.mailboxSize) {
        up.emplace_back("--mailbox-size");
        up.push_back(std::to_string(*options.mailboxSize));
    }
    up.insert(up.end(), options.extraArguments.begin(), options.extraArguments.end());
    // sim-up takes the initial faults as --fault lines; the control-file text is the
    // same thing, so hand it over line by line.
    std::string_view faults = options.faults;
    while (!faults.empty()) {
        const auto newline = faults.find('\n');
        up.emplace_back("--fault");
        up.emplace_back(faults.substr(0, newline));
        faults = newline == std::string_view::npos ? "" : faults.substr(newline + 1);
    }

    m_keeper.emplace(up, Script("down", name));
    if (m_keeper->UpStatus() != 0) {
        m_keeper.reset();
        throw std::runtime_error("scripts/sim-up failed (its message is above)");
    }
    m_mountPoint = ReadLine(m_stateDir / "mountpoint");
    m_loopDevice = ReadLine(m_stateDir / "loop");
}

std::string SimulatedKeyboard::MailboxPath() const {
    return (m_mountPoint / kMailboxFileName).string();
}

void SimulatedKeyboard::SetFaults(std::string_view controlText) const {
    const auto temporary = m_stateDir / kUserDir / "control.new";
    std::ofstream(temporary) << controlText << '\n';
    // A rename, so the simulator never reads half a file.
    std::filesystem::rename(temporary, m_stateDir / kUserDir / "control");
}

std::vector<TraceRecord> SimulatedKeyboard::Trace() const {
    return ReadTrace(m_stateDir / kUserDir / "trace");
}

void SimulatedKeyboard::ClearTrace() const {
    std::filesystem::resize_file(m_stateDir / kUserDir / "trace", 0);
}
