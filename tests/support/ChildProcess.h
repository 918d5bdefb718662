// SPDX-License-Identifier: MIT
// A program that a test or a benchmark starts: the tool under test, a bus daemon, a
// second copy of the window, the simulator's keeper. Each standard stream is the
// test's own, a pipe to the test, or /dev/null; no other descriptor of the test
// reaches it (a copy would keep the mailbox locked or the volume busy), and it starts
// with the signals as a shell leaves them to a program, whatever the runner ignores.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

enum class ChildStream { inherited, piped, null };

struct ChildOptions {
    ChildStream input = ChildStream::inherited;
    ChildStream output = ChildStream::inherited;
    ChildStream errors = ChildStream::inherited;
    // No descendant of the test process and in a session of its own, so that neither
    // a runner's kill of the test's process tree nor the terminal's signals reach it,
    // and it goes on when the test dies. The object then only holds its pipes.
    bool detached = false;
};

// How a child ended, and what it wrote to its piped output and errors.
struct ChildRun {
    int exitStatus = -1; // 128 + the signal when a signal ended it; -1 for a detached child
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    // Runs argv; argv[0] is a path, or a name looked up on PATH (a program that cannot
    // be run exits with 127). Unless detached, the kernel kills it when the test
    // process dies first. Throws std::system_error when it cannot be started.
    explicit ChildProcess(std::vector<std::string> argv, const ChildOptions& options = {});
    // Closes the pipes; kills a child that is not detached and still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Not for a detached child. Throws std::system_error.
    void Signal(int signal) const;
    // True while it has not exited. Not for a detached child.
    bool Running();

    // The end of its piped input: it reads end of file from now on.
    void CloseInput();
    // Stops reading its piped errors, as a pager or `tee` that has ended: from now on
    // its writes there meet a pipe nobody reads.
    void CloseErrors();
    // The next line of its piped output, without the newline; "" at its end.
    std::string ReadLine();
    // Reads its piped output and errors to their end and waits for it to exit.
    // Throws std::system_error.
    ChildRun Wait();

private:
    void Reaped(int status);

    pid_t m_pid = -1; // -1 once reaped, and for a detached child
    int m_exitStatus = -1;
    bool m_detached = false;
    int m_input = -1;
    int m_output = -1;
    int m_errors = -1;
};
