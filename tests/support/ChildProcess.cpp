// SPDX-License-Identifier: MIT
#include "ChildProcess.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

void Close(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The two ends of a pipe for one standard stream, both -1 when it is not piped. Both
// are closed on exec: the child gets its end by dup2, and no other child of the test
// keeps a copy.
struct StreamPipe {
    std::array<int, 2> ends{-1, -1};

    explicit StreamPipe(ChildStream stream) {
        if (stream == ChildStream::piped && ::pipe2(ends.data(), O_CLOEXEC) != 0)
            ThrowErrno("pipe2");
    }
    ~StreamPipe() {
        Close(ends[0]);
        Close(ends[1]);
    }
    StreamPipe(const StreamPipe&) = delete;
    StreamPipe& operator=(const StreamPipe&) = delete;

    // The end the test keeps; the pipe no longer closes it.
    int Take(int end) {
        const int fd = ends[end];
        ends[end] = -1;
        return fd;
    }
};

// In the child, between fork and exec: async-signal-safe calls only. fd is the
// stream's standard descriptor, childEnd its pipe end or -1.
void SetUpStream(ChildStream stream, int fd, int childEnd) {
    if (stream == ChildStream::piped) {
        ::dup2(childEnd, fd);
    } else if (stream == ChildStream::null) {
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        ::dup2(null, fd);
        if (null != fd)
            ::close(null);
    }
}

[[noreturn]] void Exec(char* const* argv, const ChildOptions& options,
                       const std::array<int, 3>& childEnds) {
    SetUpStream(options.input, STDIN_FILENO, childEnds[0]);
    SetUpStream(options.output, STDOUT_FILENO, childEnds[1]);
    SetUpStream(options.errors, STDERR_FILENO, childEnds[2]);
    ::close_range(3, ~0U, 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        ::signal(signal, SIG_DFL);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execvp(argv[0], argv);
    ::_exit(127);
}

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, const ChildOptions& options)
    : m_detached(options.detached) {
    // Everything the child needs is prepared before fork.
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    StreamPipe input(options.input);
    StreamPipe output(options.output);
    StreamPipe errors(options.errors);
    const std::array<int, 3> childEnds{input.ends[0], output.ends[1], errors.ends[1]};
    const pid_t parent = ::getpid();

    const pid_t child = ::fork();
    if (child < 0)
        ThrowErrno("fork");
    if (child == 0) {
        if (options.detached) {
            // The grandchild runs the program, and init becomes its parent.
            if (::fork() != 0)
                ::_exit(0);
            ::setsid();
        } else {
            // A test that crashes leaves no daemon or tool behind.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(127);
        }
        Exec(pointers.data(), options, childEnds);
    }
    if (options.detached) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    } else {
        m_pid = child;
    }
    m_input = input.Take(1);
    m_output = output.Take(0);
    m_errors = errors.Take(0);
}

ChildProcess::~ChildProcess() {
    Close(m_input);
    Close(m_output);
    Close(m_errors);
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

void ChildProcess::Signal(int signal) const {
    if (m_detached)
        throw std::logic_error("a detached child is not signalled through its object");
    if (m_pid <= 0 || ::kill(m_pid, signal) != 0)
        ThrowErrno("kill");
}

bool ChildProcess::Running() {
    if (m_detached)
        throw std::logic_error("a detached child's end is not seen by its object");
    int status = 0;
    if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == m_pid)
        Reaped(status);
    return m_pid > 0;
}

void ChildProcess::Reaped(int status) {
    m_pid = -1;
    m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::CloseInput() {
    Close(m_input);
}

void ChildProcess::CloseErrors() {
    Close(m_errors);
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char character = 0;
    for (;;) {
        const ssize_t got = ::read(m_output, &character, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowErrno("read");
        if (got == 0 || character == '\n')
            return line;
        line += character;
    }
}

ChildRun ChildProcess::Wait() {
    ChildRun run;
    // poll() passes over a negative descriptor: a stream that is not piped, or no
    // longer read, is skipped.
    std::array<pollfd, 2> fds{{{m_output, POLLIN, 0}, {m_errors, POLLIN, 0}}};
    const std::array<std::string*, 2> sinks{&run.out, &run.err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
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
            if (got > 0)
                sinks[k]->append(buffer, static_cast<std::size_t>(got));
            else if (got == 0)
                fds[k].fd = -1;
            else if (errno != EINTR)
                ThrowErrno("read");
        }
    }
    Close(m_output);
    Close(m_errors);
    if (m_pid > 0) {
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0)
            if (errno != EINTR)
                ThrowErrno("waitpid");
        Reaped(status);
    }
    run.exitStatus = m_exitStatus;
    return run;
}
