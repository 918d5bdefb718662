// SPDX-License-Identifier: MIT
#include "FakeMailbox.h"

#include <stdexcept>

namespace {

// The block routines are plain functions without a context argument, so they reach the current
// fake through this pointer.
FakeMailbox* g_installed = nullptr;

bool FakeWrite(const CommandBlock& block) {
    // Recorded before the handler runs, so a refused write is kept too.
    g_installed->written.push_back(block);
    return g_installed->onWrite ? g_installed->onWrite(block) : true;
}

bool FakeRead(CommandBlock& reply) {
    ++g_installed->reads;
    // Without a script every read fails.
    return g_installed->onRead ? g_installed->onRead(reply) : false;
}

} // namespace

FakeMailbox::FakeMailbox() {
    if (g_installed)
        throw std::logic_error("a FakeMailbox is installed already");
    g_installed = this;
    g_pfnWriteBlock = FakeWrite;
    g_pfnReadBlock = FakeRead;
}

FakeMailbox::~FakeMailbox() {
    // The routines are put back just after this body, when m_restore is destroyed.
    g_installed = nullptr;
}
