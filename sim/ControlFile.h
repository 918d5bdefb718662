// SPDX-License-Identifier: MIT
// The file through which faults are changed while the simulator runs. It is looked
// at before every mailbox access; writers should replace it with a rename so the
// simulator never sees half a file.
#pragma once

#include "Faults.h"

#include <cstdint>
#include <filesystem>
#include <optional>

class ControlFile {
public:
    explicit ControlFile(std::filesystem::path path) : m_path(std::move(path)) {}

    // The faults the file asks for, when it changed since the last call (the first call
    // counts as a change). A missing file asks for no faults. A file that does not
    // parse, and anything but a regular file (a link is not followed), is reported on
    // stderr, without its content, and leaves the faults as they were (nullopt).
    std::optional<Faults> Poll();

private:
    struct Identity {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t changeNanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    Identity Stat() const;
    void Ignore(const char* why) const;

    std::filesystem::path m_path;
    std::optional<Identity> m_lastSeen;
};
