// SPDX-License-Identifier: MIT
// What the command line asks for, parsed with CLI11.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

enum class Command { list, info, setAddress, setCapacity, flash, doctor };

struct Invocation {
    Command command = Command::info;
    std::string name;     // the command as typed, e.g. "set-address"
    std::string argument; // the address, the capacity or the image path, as typed
    std::optional<std::string> drive;
    bool json = false;
    bool quiet = false;
    // The session record to write (--record), with whole firmware pages or not.
    std::optional<std::string> record;
    bool recordPages = false;
    // doctor: send the five read commands (not with --no-exchange).
    bool exchange = true;
};

// A command to run, or a text to print and end with success (--help, --version).
struct ParsedCommandLine {
    std::optional<Invocation> invocation;
    std::string text;
};

// A command line that does not parse; json tells whether --json was given anyway.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& message, bool json, std::string command)
        : std::runtime_error(message), m_json(json), m_command(std::move(command)) {}
    bool Json() const { return m_json; }
    // The command, when one was recognised before the error; "" otherwise.
    const std::string& CommandName() const { return m_command; }

private:
    bool m_json;
    std::string m_command;
};

ParsedCommandLine ParseCommandLine(int argc, char** argv);
