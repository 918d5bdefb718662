// SPDX-License-Identifier: MIT
// Whose mailbox --drive names. A mount point given by hand can be a directory that
// every user may write to (/dev/shm, a /tmp on tmpfs); there another user could plant
// VARARIVE.SYS to play the keyboard: to make its answers up and read what is sent.
#pragma once

#include "cli/ToolError.h"

#include <optional>

class CFile;

// Why this open mailbox is not to be used: it belongs neither to the user the tool runs
// as nor to root (ErrorKind::mailboxUnavailable). Nullopt when it does. The open file
// is what counts: a look at the path before the open could see no file at all, and one
// that another user creates in between would be opened all the same. Throws
// CFileException when the file cannot be looked at.
std::optional<ToolError> RefuseForeignMailbox(const CFile& mailbox);
