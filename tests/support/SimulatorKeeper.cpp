// SPDX-License-Identifier: MIT
#include "SimulatorKeeper.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

// $1 the down command's length, then the down command, then the up command. fd 0 is
// the pipe the test process holds, fd 3 reports back. Neither script may keep either
// pipe: the simulator it starts would hold it for good.
constexpr char kKeeperScript[] = R"sh(
down=("${@:2:$1}")
up=("${@:$1+2}")
"${up[@]}" </dev/null >/dev/null 3>&-
echo $? >&3
cat >/dev/null
"${down[@]}" </dev/null >/dev/null 3>&-
)sh";

std::string ReadAll(int fd) {
    std::string text;
    char buffer[64];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            return text;
    }
}

void ClosePair(const int ends[2]) {
    ::close(ends[0]);
    ::close(ends[1]);
}

} // namespace

SimulatorKeeper::SimulatorKeeper(const std::vector<std::string>& upCommand,
                                 const std::vector<std::string>& downCommand) {
    // Everything the keeper needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> arguments{"/bin/bash", "-c", kKeeperScript, "kesta-sim-keeper",
                                       std::to_string(downCommand.size())};
    arguments.insert(arguments.end(), downCommand.begin(), downCommand.end());
    arguments.insert(arguments.end(), upCommand.begin(), upCommand.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int alive[2];
    int report[2];
    if (::pipe2(alive, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        ClosePair(alive);
        throw std::system_error(error, std::generic_category(), "pipe2");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ClosePair(alive);
        ClosePair(report);
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (child == 0) {
        // Fork again so that the keeper is no descendant of the test process.
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        ::dup2(alive[0], STDIN_FILENO);
        ::dup2(report[1], 3);
        ::fcntl(3, F_SETFD, 0);
        // Copies of the test's descriptors would keep the mailbox locked and the
        // volume busy after the test let go of them.
        ::close_range(4, ~0U, 0);
        // The test runner may have closed the output pipes by the time sim-down runs:
        // a failing write must not end the cleanup half-way.
        ::signal(SIGPIPE, SIG_IGN);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(alive[0]);
    ::close(report[1]);
    m_alive = alive[1];
    m_report = report[0];
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }

    std::string line;
    char c = 0;
    while (::read(m_report, &c, 1) == 1 && c != '\n')
        line += c;
    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
        m_upStatus = std::stoi(line);
}

SimulatorKeeper::~SimulatorKeeper() {
    ::close(m_alive);
    ReadAll(m_report);
    ::close(m_report);
}
