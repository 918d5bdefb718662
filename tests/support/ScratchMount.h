// SPDX-License-Identifier: MIT
// A mount of the test's own on a fresh directory, for the tests that run as root.
#pragma once

#include "TempDir.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <system_error>

// A mount on a fresh directory, gone with the object.
class ScratchMount {
public:
    ScratchMount(const std::string& source, const char* type, unsigned long flags,
                 const char* options) {
        if (::mount(source.c_str(), m_dir.Path().c_str(), type, flags, options) != 0)
            throw std::system_error(errno, std::generic_category(), "mount " + source);
    }
    // A lazy unmount takes the mount out of the tree at once: the directory that
    // TempDir then removes is the empty one underneath.
    ~ScratchMount() { ::umount2(m_dir.Path().c_str(), MNT_DETACH); }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    const std::filesystem::path& Dir() const { return m_dir.Path(); }
    std::string RootPath() const { return m_dir.Path().string() + '/'; }

private:
    TempDir m_dir;
};
