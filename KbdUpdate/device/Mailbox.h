// SPDX-License-Identifier: MIT
// The keyboard's mailbox: the first 512 bytes of VARARIVE.SYS, written and read
// at offset 0 through the unbuffered file g_mailboxFile.
#pragma once

#include "device/CFile.h"
#include "device/DriveDiscovery.h"
#include "protocol/CommandBlock.h"

#include <string>

inline constexpr char kMailboxFileName[] = "VARARIVE.SYS";
// Read-write, unbuffered, exclusive; must exist, and must not be a symbolic link.
inline constexpr unsigned kMailboxOpenFlags =
    CFile::modeReadWrite | CFile::osNoBuffer | CFile::osNoFollow;

using PFN_WRITE_BLOCK = bool (*)(const CommandBlock& block);
using PFN_READ_BLOCK = bool (*)(CommandBlock& block);

// Every request is built in and every reply read into this one buffer. Aligned for
// unbuffered transfers.
extern CommandBlock g_command;

extern CFile g_mailboxFile;
// Null until the first successful Connect; never cleared afterwards.
extern PFN_WRITE_BLOCK g_pfnWriteBlock;
extern PFN_READ_BLOCK g_pfnReadBlock;

// Opens g_mailboxFile on VARARIVE.SYS in the volume's root. Only a regular file on
// the very filesystem that was found there counts: a link, a file mounted over it from
// elsewhere, or another volume mounted at the same place since, would have the command
// blocks written into some other file. A volume whose filesystem is not known is
// refused. False on any failure, with the file left closed.
// When error is given it is filled with the reason of a failure.
bool OpenMailbox(const MountedVolume& volume, CFileException* error = nullptr);

// Sends CMD_WRITE_ENABLE from g_command: 0 when written, 1 when not.
int SendWriteEnable();

// True when the whole block was written at offset 0; every error gives false.
// Both routines add each exchange to the session record, when one is kept.
bool MailboxWriteBlock(const CommandBlock& block);
// True when at least one byte arrived; false when closed or at the end of the file.
// Device errors escape as CFileException.
bool MailboxReadBlock(CommandBlock& block);
