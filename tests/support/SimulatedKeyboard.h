// SPDX-License-Identifier: MIT
// A simulated keyboard for end-to-end tests: one instance of scripts/sim-up in a
// state directory of its own, taken down by scripts/sim-down when the object goes,
// and also when the test process crashes or is killed.
//
// Every instance mounts a volume labelled VUZODEVODOZ, and the updater looks for that
// label among all mounted volumes (and --by-label-link touches /dev): tests that bring
// up a simulator must not run in parallel with each other (ctest RUN_SERIAL; across
// build trees, a machine-wide lock taken by the first instance of a test process).
#pragma once

#include "SimulatorKeeper.h"
#include "Trace.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SimulatorOptions {
    bool byLabelLink = false;
    std::optional<std::size_t> mailboxSize;
    // Further sim-up options, e.g. {"--address", "QX777", "--main-version", "2.3.4"}.
    std::vector<std::string> extraArguments;
    // The control-file text to start with (see sim/README.md).
    std::string faults;
};

class SimulatedKeyboard {
public:
    // KESTA_SIM_VIA_SUDO=WRAPPER: the tests run as an ordinary user. sim-up and sim-down
    // run as `sudo -n WRAPPER up|down NAME`, a root-owned wrapper that fixes the
    // simulator and the state directory (scripts/check-unprivileged), and each keyboard
    // is handed to the user as a desktop would (udev's by-label link, the mailbox file
    // the user's own; see scripts/sim-up --owner).
    static bool ThroughSudo();

    // Why no simulator can run on this machine (not root, no /dev/fuse, no loop
    // devices; with sudo, no sudo), or "" when it can.
    static std::string MissingPrerequisite();

    // Throws std::runtime_error when sim-up fails.
    explicit SimulatedKeyboard(const SimulatorOptions& options = {});
    // Taken down when the object goes (see SimulatorKeeper).
    SimulatedKeyboard(const SimulatedKeyboard&) = delete;
    SimulatedKeyboard& operator=(const SimulatedKeyboard&) = delete;

    const std::filesystem::path& StateDir() const { return m_stateDir; }
    const std::filesystem::path& MountPoint() const { return m_mountPoint; }
    // The mount point followed by '/', as FindKeyboardDrive() reports it.
    std::string RootPath() const { return m_mountPoint.string() + '/'; }
    std::string MailboxPath() const;
    const std::string& LoopDevice() const { return m_loopDevice; }

    // Replaces the faults (control-file text; "" clears them). The simulator picks
    // the change up at the next mailbox access, and counting starts again there.
    void SetFaults(std::string_view controlText) const;

    std::vector<TraceRecord> Trace() const;
    std::vector<CommandBlock> ReceivedBlocks() const { return ::ReceivedBlocks(Trace()); }
    void ClearTrace() const;

private:
    std::filesystem::path m_stateDir;
    std::optional<SimulatorKeeper> m_keeper;
    std::filesystem::path m_mountPoint;
    std::string m_loopDevice;
};
