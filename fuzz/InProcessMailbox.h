// SPDX-License-Identifier: MIT
// The keyboard's mailbox in memory, installed in the block routine pointers while it
// lives: no file, and no std::function between the core and the fuzz target's own
// handling of each block, which every execution goes through many times.
#pragma once

#include "device/Mailbox.h"

class InProcessMailbox {
public:
    // Only one may be installed at a time; the previous routines come back when it is
    // destroyed.
    InProcessMailbox();
    virtual ~InProcessMailbox();
    InProcessMailbox(const InProcessMailbox&) = delete;
    InProcessMailbox& operator=(const InProcessMailbox&) = delete;

    // What the keyboard does with a block written, and what a read finds; the same
    // contract as MailboxWriteBlock and MailboxReadBlock, device errors included.
    virtual bool Write(const CommandBlock& block) = 0;
    virtual bool Read(CommandBlock& buffer) = 0;

private:
    PFN_WRITE_BLOCK m_savedWrite;
    PFN_READ_BLOCK m_savedRead;
};
