// SPDX-License-Identifier: MIT
#include "cli/MailboxOwner.h"

#include "device/CFile.h"

#include <unistd.h>

std::optional<ToolError> RefuseForeignMailbox(const CFile& mailbox) {
    // The mailbox is opened without following a link, so this is the file's own owner.
    const unsigned owner = mailbox.OwnerId();
    if (owner == ::geteuid() || owner == 0)
        return std::nullopt;
    return ToolError{ErrorKind::mailboxUnavailable,
                     mailbox.GetFilePath() + " belongs to user " + std::to_string(owner) +
                         ", neither to you nor to root; another user's file is not trusted as "
                         "the keyboard's mailbox."};
}
