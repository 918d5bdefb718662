#include "FakeMailbox.h"

#include <stdexcept>

namespace {

FakeMailbox* g_installed = nullptr;

bool FakeWrite(const CommandBlock& block) {
    g_installed->written.push_back(block);
    return g_installed->onWrite ? g_installed->onWrite(block) : true;
}

bool FakeRead(CommandBlock& reply) {
    ++g_installed->reads;
    return g_installed->onRead ? g_installed->onRead(reply) : false;
}

} // namespace

FakeMailbox::FakeMailbox() : m_savedWrite(g_pfnWriteBlock), m_savedRead(g_pfnReadBlock) {
    if (g_installed)
        throw std::logic_error("a FakeMailbox is installed already");
    g_installed = this;
    g_pfnWriteBlock = FakeWrite;
    g_pfnReadBlock = FakeRead;
}

FakeMailbox::~FakeMailbox() {
    g_pfnWriteBlock = m_savedWrite;
    g_pfnReadBlock = m_savedRead;
    g_installed = nullptr;
}
