// SPDX-License-Identifier: MIT
// Whose mailbox --drive names. A mount point given by hand can be a directory that
// every user may write to (/dev/shm, a /tmp on tmpfs); there another user could plant
// VARARIVE.SYS to play the keyboard: to make its answers up and read what is sent.
#pragma once

#include "cli/ToolError.h"

#include <optional>
#include <string>

// Why the mailbox in this root (a path ending in its separator) is not to be used:
// it belongs neither to the user the tool runs as nor to root
// (ErrorKind::mailboxUnavailable). Nullopt when it does, and also when it cannot be
// looked at: opening it then fails and says why.
std::optional<ToolError> RefuseForeignMailbox(const std::string& rootPath);
