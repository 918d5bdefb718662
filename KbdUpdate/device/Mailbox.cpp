// SPDX-License-Identifier: MIT
#include "device/Mailbox.h"

alignas(kBlockAlignment) CommandBlock g_command{};
CFile g_mailboxFile;
PFN_WRITE_BLOCK g_pfnWriteBlock = nullptr;
PFN_READ_BLOCK g_pfnReadBlock = nullptr;

bool OpenMailbox(const MountedVolume& volume, CFileException* error) {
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
    if (g_mailboxFile.IsOnFileSystem(*volume.fileSystem))
        return true;
    g_mailboxFile.Close();
    return refuse();
}

int SendWriteEnable() {
    BuildWriteEnable(g_command);
    return g_pfnWriteBlock(g_command) ? 0 : 1;
}

bool MailboxWriteBlock(const CommandBlock& block) {
    if (!g_mailboxFile.IsOpen())
        return false;
    try {
        g_mailboxFile.WriteAt(block.bytes, 0);
        return true;
    } catch (const CFileException&) {
        // The keyboard did not take the block; that is all a sender needs to know.
        return false;
    }
}

bool MailboxReadBlock(CommandBlock& block) {
    if (!g_mailboxFile.IsOpen())
        return false;
    g_mailboxFile.SeekToBegin();
    return g_mailboxFile.Read(block.bytes) > 0;
}
