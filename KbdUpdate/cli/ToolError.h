// SPDX-License-Identifier: MIT
// Why a run of the tool failed, and what that makes of its exit status and of the
// error code in its JSON output.
#pragma once

#include <string>
#include <string_view>

enum class ErrorKind {
    usage,              // the command line does not parse
    invalidInput,       // an address, capacity or image refused before anything was sent
    noKeyboard,         // no keyboard volume found (or --drive names none)
    mailboxUnavailable, // the volume was found, but its mailbox could not be opened
    deviceError,        // the keyboard did not complete the operation
    interrupted,        // SIGINT, SIGTERM or SIGHUP, held until the firmware writing ended
    recordUnwritable,   // the session record asked for could not be written
};

struct ToolError {
    ErrorKind kind;
    std::string message;
};

int ExitStatus(ErrorKind kind);
// The "code" of the JSON "error" object.
std::string_view ErrorCode(ErrorKind kind);
