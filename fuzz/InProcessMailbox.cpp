// SPDX-License-Identifier: MIT
#include "InProcessMailbox.h"

#include "FuzzCheck.h"

namespace {

// The routine pointers carry no object, so the two functions below find the mailbox here.
InProcessMailbox* g_installed = nullptr;

bool WriteToInstalled(const CommandBlock& block) {
    return g_installed->Write(block);
}

bool ReadFromInstalled(CommandBlock& buffer) {
    return g_installed->Read(buffer);
}

} // namespace

// The initialisers save the current routines before the body replaces them; the destructor relies
// on these copies to put them back.
InProcessMailbox::InProcessMailbox() : m_savedWrite(g_pfnWriteBlock), m_savedRead(g_pfnReadBlock) {
    Require(g_installed == nullptr, "a second mailbox was installed");
    g_installed = this;
    g_pfnWriteBlock = WriteToInstalled;
    g_pfnReadBlock = ReadFromInstalled;
}

InProcessMailbox::~InProcessMailbox() {
    g_pfnWriteBlock = m_savedWrite;
    g_pfnReadBlock = m_savedRead;
    g_installed = nullptr;
}
