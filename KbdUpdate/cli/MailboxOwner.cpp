// SPDX-License-Identifier: MIT
#include "cli/MailboxOwner.h"

#include "device/Mailbox.h"

#include <sys/stat.h>
#include <unistd.h>

std::optional<ToolError> RefuseForeignMailbox(const std::string& rootPath) {
    const std::string path = rootPath + kMailboxFileName;
    // The entry itself, not what a link points to: the mailbox is never opened through a
    // link, and a link that another user made is refused here too.
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0)
        return std::nullopt;
    if (entry.st_uid == ::geteuid() || entry.st_uid == 0)
        return std::nullopt;
    return ToolError{ErrorKind::mailboxUnavailable,
                     path + " belongs to user " + std::to_string(entry.st_uid) +
                         ", neither to you nor to root; another user's file is not trusted as "
                         "the keyboard's mailbox."};
}
