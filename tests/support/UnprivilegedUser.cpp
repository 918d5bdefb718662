// SPDX-License-Identifier: MIT
#include "UnprivilegedUser.h"

#include <cerrno>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char kAccount[] = "nobody";

} // namespace

std::string UnprivilegedUser::Unavailable() {
    if (::geteuid() != 0)
        return {};
    const passwd* account = ::getpwnam(kAccount);
    if (!account || account->pw_uid == 0)
        return "running as root, and there is no unprivileged account \"nobody\" to drop to";
    return {};
}

UnprivilegedUser::UnprivilegedUser() {
    if (::geteuid() != 0)
        return;
    const passwd* account = ::getpwnam(kAccount);
    if (!account)
        throw std::system_error(ENOENT, std::generic_category(), "no account nobody");
    // The group first: once the user is dropped, the group can no longer be changed.
    if (::setegid(account->pw_gid) != 0)
        throw std::system_error(errno, std::generic_category(), "setegid");
    if (::seteuid(account->pw_uid) != 0) {
        const int error = errno;
        static_cast<void>(::setegid(0));
        throw std::system_error(error, std::generic_category(), "seteuid");
    }
    m_dropped = true;
}

UnprivilegedUser::~UnprivilegedUser() {
    // The saved ids are still root's, so both come back.
    if (m_dropped && ::seteuid(0) == 0)
        static_cast<void>(::setegid(0));
}
