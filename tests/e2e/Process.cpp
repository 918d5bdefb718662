#include "Process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace {

std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr char kDisarmed = 'x';

} // namespace

int RunProcess(const std::vector<std::string>& argv) {
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // The simulator started by sim-up outlives the script; it must not keep files of
    // this process (the mailbox, other volumes) open.
    posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
    const std::vector<char*> pointers = ArgvPointers(argv);
    pid_t pid = 0;
    if (posix_spawn(&pid, pointers[0], actions.get(), nullptr, pointers.data(), environ) != 0)
        return -1;
    return WaitFor(pid);
}

RunOnCrash::RunOnCrash(const std::vector<std::string>& argv) {
    // Everything the watcher needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    const std::vector<char*> pointers = ArgvPointers(argv);
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (child == 0) {
        // Fork again so that the watcher is no descendant of this process any more.
        if (::fork() != 0)
            ::_exit(0);
        ::setsid();
        ::dup2(ends[0], STDIN_FILENO);
        // The test runner may have closed the output pipes by the time the command runs:
        // a failing write must not end the cleanup half-way.
        ::signal(SIGPIPE, SIG_IGN);
        // Holding copies of this process's descriptors would keep the mailbox's lock
        // and the volume busy after the test let go of them.
        ::close_range(STDERR_FILENO + 1, ~0U, 0);
        char byte = 0;
        ssize_t got;
        while ((got = ::read(STDIN_FILENO, &byte, 1)) < 0 && errno == EINTR) {
        }
        if (got == 1 && byte == kDisarmed)
            ::_exit(0);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    ::close(ends[0]);
    WaitFor(child);
    m_pipe = ends[1];
}

RunOnCrash::~RunOnCrash() {
    [[maybe_unused]] const ssize_t written = ::write(m_pipe, &kDisarmed, 1);
    ::close(m_pipe);
}
