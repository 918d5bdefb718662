// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

// Starts a program with fork and execv, with its output on a pipe if wanted, and ends it when the
// object goes. ReadLine reads the pipe byte by byte, so nothing past the newline is lost. Running
// polls without waiting and notes a reaped child in m_exited, which the destructor consults.
ChildProcess::ChildProcess(const std::vector<std::string>& argv, bool captureOutput) {
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::vector<std::string> arguments = argv;
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    int output[2] = {-1, -1};
    if (captureOutput && ::pipe2(output, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid < 0) {
        const int error = errno;
        if (captureOutput) {
            ::close(output[0]);
            ::close(output[1]);
        }
        throw std::system_error(error, std::generic_category(), "fork");
    }
    if (m_pid == 0) {
        // A crashed test must not leave a bus daemon or a mock behind.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, and then no signal would come.
        if (::getppid() != parent)
            ::_exit(127);
        if (captureOutput)
            ::dup2(output[1], STDOUT_FILENO);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    // While the parent held a write end, ReadLine would never see the end of the output.
    if (captureOutput) {
        ::close(output[1]);
        m_output = output[0];
    }
}

ChildProcess::~ChildProcess() {
    if (m_output >= 0)
        ::close(m_output);
    // Once reaped, the pid may belong to another process, so it must not be signalled.
    if (!m_exited) {
        ::kill(m_pid, SIGTERM);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char character = 0;
    for (;;) {
        const ssize_t got = ::read(m_output, &character, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || character == '\n')
            return line;
        line += character;
    }
}

bool ChildProcess::Running() {
    if (!m_exited && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid)
        m_exited = true;
    return !m_exited;
}
