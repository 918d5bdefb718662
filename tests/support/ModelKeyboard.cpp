// SPDX-License-Identifier: MIT
#include "ModelKeyboard.h"

#include "ModuleInfo.h"
#include "device/CFile.h"

#include <cerrno>
#include <stdexcept>

namespace {

// Points the global write and read routines at two free functions that forward to the one
// installed object. A write is recorded and shown to the observer, may then throw or fail, and
// only after that reaches the model. A read picks its outcome from the last written block's code
// or its own index, then copies the model's sector. The setup helpers feed the model directly, so
// they use up no index.
ModelKeyboard* g_installed = nullptr;

// What the mailbox file raises when the keyboard's drive has gone.
[[noreturn]] void ThrowUnplugged() {
    throw CFileException(CFileException::hardIO, EIO, kMailboxFileName);
}

} // namespace

bool ModelKeyboardWrite(const CommandBlock& block) {
    return g_installed->Write(block);
}

bool ModelKeyboardRead(CommandBlock& block) {
    return g_installed->Read(block);
}

ModelKeyboard::ModelKeyboard(const KeyboardSettings& settings) : m_model(settings) {
    // Throwing from the constructor skips the destructor, so g_installed keeps pointing at the
    // first object.
    if (g_installed)
        throw std::logic_error("a ModelKeyboard is installed already");
    g_installed = this;
    g_pfnWriteBlock = ModelKeyboardWrite;
    g_pfnReadBlock = ModelKeyboardRead;
}

ModelKeyboard::~ModelKeyboard() {
    g_installed = nullptr;
}

bool ModelKeyboard::Write(const CommandBlock& block) {
    // Taken before the push, so the first write is 0. Failed and throwing writes use up an index
    // too: with only 1 listed in failingWriteIndices, the second write fails and a retry goes out
    // as 2.
    const std::size_t index = m_written.size();
    m_written.push_back(block);
    if (observeWrite)
        observeWrite(block);
    if (throwingWriteIndices.contains(index))
        ThrowUnplugged();
    if (failingWrites.contains(CodeOf(block)) || failingWriteIndices.contains(index))
        return false;
    m_model.Receive(block);
    return true;
}

bool ModelKeyboard::Read(CommandBlock& block) {
    const std::size_t index = m_reads++;
    // The request the read answers: the block written last, taken or not.
    const std::uint16_t code = m_written.empty() ? 0 : CodeOf(m_written.back());
    if (throwingReads.contains(code))
        ThrowUnplugged();
    if (failingReads.contains(code) || failingReadIndices.contains(index))
        return false;
    block = m_model.Sector();
    if (alterReply)
        alterReply(index, code, block);
    return true;
}

void ModelKeyboard::SetAddress(const Address& address) {
    CommandBlock block;
    BuildWriteEnable(block);
    m_model.Receive(block);
    BuildSetAddress(block, address);
    m_model.Receive(block);
}

void ModelKeyboard::SetCapacityUnits(std::uint8_t units) {
    CommandBlock block;
    BuildWriteEnable(block);
    m_model.Receive(block);
    BuildSetBatteryCapacity(block, units);
    m_model.Receive(block);
}

void ModelKeyboard::InstallMainModule(std::string_view tag, const Version& version) {
    Page header{};
    WriteModuleHeader(header, tag, version);
    CommandBlock block;
    BuildWriteEnable(block);
    m_model.Receive(block);
    BuildEraseFlash(block, 2);
    m_model.Receive(block);
    BuildWritePage(block, 1, Page{});
    m_model.Receive(block);
    BuildWritePage(block, 0, header);
    m_model.Receive(block);
}
