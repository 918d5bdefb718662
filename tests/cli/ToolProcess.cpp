// SPDX-License-Identifier: MIT
#include "ToolProcess.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& prefix) {
    std::vector<std::string> command = prefix;
    command.push_back(KESTA_KEYBOARD_TOOL);
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2], err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        ThrowErrno("pipe2");
    if (::pipe2(err, O_CLOEXEC) != 0)
        ThrowErrno("pipe2");
    m_pid = ::fork();
    if (m_pid < 0)
        ThrowErrno("fork");
    if (m_pid == 0) {
        // The signals as a shell leaves them to a program it starts, whatever the test
        // runner ignores: a disposition that is ignored survives the exec.
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
            std::signal(signal, SIG_DFL);
        // No standard input: the tool must never wait for an answer.
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    m_out = out[0];
    m_err = err[0];
}

ToolProcess::~ToolProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        Wait();
    }
}

void ToolProcess::Signal(int signal) const {
    if (::kill(m_pid, signal) != 0)
        ThrowErrno("kill");
}

void ToolProcess::CloseStderr() {
    if (m_err >= 0)
        ::close(m_err);
    m_err = -1;
}

ToolRun ToolProcess::Wait() {
    ToolRun run;
    // poll() passes over a negative descriptor: a closed stderr is read no more.
    std::array<pollfd, 2> fds{{{m_out, POLLIN, 0}, {m_err, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&run.out, &run.err};
    int open =
        static_cast<int>(std::ranges::count_if(fds, [](const pollfd& fd) { return fd.fd >= 0; }));
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno("poll");
        }
        for (std::size_t k = 0; k < fds.size(); ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(fds[k].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[k]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[k].fd);
                fds[k].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0)
        if (errno != EINTR)
            ThrowErrno("waitpid");
    m_pid = -1;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

ToolRun RunTool(const std::vector<std::string>& arguments, const std::vector<std::string>& prefix) {
    return ToolProcess(arguments, prefix).Wait();
}
