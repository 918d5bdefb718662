// SPDX-License-Identifier: MIT
// A scripted stand-in for the keyboard's mailbox, installed in the block routine
// pointers: it records every block written and answers reads from a script.
#pragma once

#include "ConnectionStateGuard.h"
#include "device/Mailbox.h"

#include <functional>
#include <vector>

class FakeMailbox {
public:
    // Decides the outcome of a write; the default accepts every block.
    using WriteHandler = std::function<bool(const CommandBlock& block)>;
    // Fills the reply and decides the outcome of a read (it may also throw).
    using ReadHandler = std::function<bool(CommandBlock& reply)>;

    // Installs the fake in g_pfnWriteBlock/g_pfnReadBlock; the previous routines come
    // back when the fake is destroyed, and the connection is reset
    // (ConnectionStateGuard). Only one fake may be installed at a time.
    FakeMailbox();
    ~FakeMailbox();
    FakeMailbox(const FakeMailbox&) = delete;
    FakeMailbox& operator=(const FakeMailbox&) = delete;

    WriteHandler onWrite;
    ReadHandler onRead;

    // Every block handed to the write routine, in order, whatever the outcome.
    std::vector<CommandBlock> written;
    // The number of reads asked for.
    int reads = 0;

private:
    ConnectionStateGuard m_restore;
};
