// SPDX-License-Identifier: MIT
#include "device/Mailbox.h"

#include "device/SessionRecord.h"

#include <optional>

// Carries command blocks to and from the keyboard through one open file and one shared buffer.
// OpenMailbox must succeed before the two block routines can move anything; a request overwrites
// the reply before it in g_command, so needed fields must be taken out first.
alignas(kBlockAlignment) CommandBlock g_command{};
CFile g_mailboxFile;
PFN_WRITE_BLOCK g_pfnWriteBlock = nullptr;
PFN_READ_BLOCK g_pfnReadBlock = nullptr;

namespace {

// For the record's header only: a size the system does not tell leaves it out.
std::optional<std::uint64_t> MailboxSize() {
    try {
        return g_mailboxFile.GetLength();
    } catch (const CFileException&) {
        return std::nullopt;
    }
}

} // namespace

bool OpenMailbox(const MountedVolume& volume, CFileException* error) {
    // rootPath already ends in a separator.
    const std::string path = volume.rootPath + kMailboxFileName;
    const auto refuse = [&] {
        if (error)
            *error = CFileException(CFileException::invalidFile, 0, path);
        return false;
    };
    if (!volume.fileSystem)
        return refuse();
    if (!g_mailboxFile.Open(path, kMailboxOpenFlags, error))
        return false;
    // Asked of the open file, not the path, so a volume mounted there since the enumeration is
    // noticed.
    if (g_mailboxFile.IsOnFileSystem(*volume.fileSystem)) {
        RecordMailboxOpened(volume, MailboxSize());
        return true;
    }
    g_mailboxFile.Close();
    return refuse();
}

int SendWriteEnable() {
    BuildWriteEnable(g_command);
    // The pointer is called unchecked and must have been set.
    return g_pfnWriteBlock(g_command) ? 0 : 1;
}

bool MailboxWriteBlock(const CommandBlock& block) {
    if (!g_mailboxFile.IsOpen())
        return false;
    try {
        g_mailboxFile.WriteAt(block.bytes, 0);
        RecordExchange(RecordedOp::write, true, block);
        return true;
    } catch (const CFileException& failure) {
        // The keyboard did not take the block; that is all a sender needs to know.
        RecordExchange(RecordedOp::write, false, block, &failure);
        return false;
    }
}

bool MailboxReadBlock(CommandBlock& block) {
    if (!g_mailboxFile.IsOpen())
        return false;
    try {
        // Read goes by position, and WriteAt leaves that differently on each platform.
        g_mailboxFile.SeekToBegin();
        // A short read counts as arrived too.
        const bool arrived = g_mailboxFile.Read(block.bytes) > 0;
        RecordExchange(RecordedOp::read, arrived, block);
        return arrived;
    } catch (const CFileException& failure) {
        RecordExchange(RecordedOp::read, false, block, &failure);
        // Unlike a failed write, a device error here reaches the caller after being recorded.
        throw;
    }
}
