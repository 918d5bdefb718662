// SPDX-License-Identifier: MIT
#include "cli/ToolError.h"

#include <stdexcept>

// Maps a failure kind to a process status and to a fixed JSON string; the status is the coarser of
// the two, since deviceError and recordUnwritable share 1, and usage and invalidInput share 2.
int ExitStatus(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::deviceError:
    case ErrorKind::recordUnwritable:
        return 1;
    case ErrorKind::usage:
    case ErrorKind::invalidInput:
        return 2;
    case ErrorKind::noKeyboard:
        return 3;
    case ErrorKind::mailboxUnavailable:
        return 4;
    case ErrorKind::interrupted:
        // What a shell reports for a program ended by SIGINT.
        return 130;
    }
    // A value outside the enumerators lands here instead of running off the end of a non-void
    // function.
    throw std::logic_error("unknown error kind");
}

std::string_view ErrorCode(ErrorKind kind) {
    switch (kind) {
    case ErrorKind::usage:
        return "usage";
    case ErrorKind::invalidInput:
        return "invalid-input";
    case ErrorKind::noKeyboard:
        return "no-keyboard";
    case ErrorKind::mailboxUnavailable:
        return "mailbox-unavailable";
    case ErrorKind::deviceError:
        return "device-error";
    case ErrorKind::interrupted:
        return "interrupted";
    case ErrorKind::recordUnwritable:
        return "record-unwritable";
    }
    throw std::logic_error("unknown error kind");
}
