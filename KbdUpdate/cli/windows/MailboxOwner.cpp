// SPDX-License-Identifier: MIT
// Windows: --drive names the root of a drive letter, a volume of its own and no
// directory that users share, and the keyboard's FAT volume records no owners at all.
#include "cli/MailboxOwner.h"

std::optional<ToolError> RefuseForeignMailbox(const CFile&) {
    return std::nullopt;
}
