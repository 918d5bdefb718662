// SPDX-License-Identifier: MIT
// File permission bits do not stop root. A test that needs them to apply runs the
// steps in question with the effective user and group of the unprivileged account
// "nobody" while it runs as root.
#pragma once

#include <string>

class UnprivilegedUser {
public:
    // Why permission bits cannot be made to apply in this process, or "" when they can.
    static std::string Unavailable();

    // As root, takes the account's effective ids until destroyed. Throws
    // std::system_error when they cannot be taken.
    UnprivilegedUser();
    ~UnprivilegedUser();
    UnprivilegedUser(const UnprivilegedUser&) = delete;
    UnprivilegedUser& operator=(const UnprivilegedUser&) = delete;

private:
    bool m_dropped = false;
};
