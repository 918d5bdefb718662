// SPDX-License-Identifier: MIT
#include "SimulatorKeeper.h"

namespace {

// $1 the down command's length, then the down command, then the up command. Its input
// is the pipe the test process holds, its output reports back. Neither script may keep
// either pipe: the simulator it starts would hold it for good. The test runner may
// have closed the output pipes by the time sim-down runs: a failing write must not end
// the cleanup half-way.
constexpr char kKeeperScript[] = R"sh(
trap '' PIPE
down=("${@:2:$1}")
up=("${@:$1+2}")
"${up[@]}" </dev/null >/dev/null
echo $?
cat >/dev/null
"${down[@]}" </dev/null >/dev/null
)sh";

std::vector<std::string> KeeperCommand(const std::vector<std::string>& upCommand,
                                       const std::vector<std::string>& downCommand) {
    std::vector<std::string> command{"/bin/bash", "-c", kKeeperScript, "kesta-sim-keeper",
                                     std::to_string(downCommand.size())};
    command.insert(command.end(), downCommand.begin(), downCommand.end());
    command.insert(command.end(), upCommand.begin(), upCommand.end());
    return command;
}

} // namespace

SimulatorKeeper::SimulatorKeeper(const std::vector<std::string>& upCommand,
                                 const std::vector<std::string>& downCommand)
    : m_keeper(KeeperCommand(upCommand, downCommand),
               {.input = ChildStream::piped, .output = ChildStream::piped, .detached = true}) {
    const std::string line = m_keeper.ReadLine();
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
        m_upStatus = std::stoi(line);
}

SimulatorKeeper::~SimulatorKeeper() {
    m_keeper.CloseInput();
    // Its output ends when sim-down has finished.
    m_keeper.Wait();
}
