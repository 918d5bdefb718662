/*
 * Plays the keyboard's side of the mailbox: Take handles each written block, and Answer turns the
 * request left in the buffer into a reply. Both consult the failure sets before doing anything
 * else, so a test can break single commands.
 */
#include "ScriptedKeyboard.h"

#include <algorithm>
#include <cerrno>

// The callbacks hold this pointer, so the object has to stay in place while the mailbox is used.
ScriptedKeyboard::ScriptedKeyboard() {
    m_mailbox.onWrite = [this](const CommandBlock& block) { return Take(block); };
    m_mailbox.onRead = [this](CommandBlock& reply) { return Answer(reply); };
}

bool ScriptedKeyboard::Take(const CommandBlock& block) {
    const std::uint16_t code = CodeOf(block);
    // A write set to fail leaves the stored address and capacity unchanged.
    if (failingWrites.contains(code))
        return false;
    if (code == CMD_SET_ADDRESS)
        std::copy_n(block.bytes.begin() + 2, kAddressLength, address.begin());
    else if (code == CMD_SET_BATTERY_CAPACITY)
        capacityUnits = block.bytes[2];
    return true;
}

// The request is still in the buffer when the read comes; the reply replaces it.
bool ScriptedKeyboard::Answer(CommandBlock& reply) const {
    const std::uint16_t code = CodeOf(reply);
    if (throwingReads.contains(code))
        throw CFileException(CFileException::hardIO, EIO, kMailboxFileName);
    if (failingReads.contains(code))
        return false;
    // The selector has to be taken out before the next line wipes the request.
    const std::uint16_t selector = GetU16LE(reply.bytes, 2);
    reply.bytes.fill(0);
    switch (code) {
    case CMD_GET_ADDRESS:
        std::ranges::copy(address, reply.bytes.begin());
        return true;
    case CMD_GET_BATTERY_CAPACITY:
        reply.bytes[0] = capacityUnits;
        return true;
    case CMD_GET_MODULE_INFO: {
        const auto module = modules.find(selector);
        // An unknown module gets a successful reply of zeros, without a tag.
        if (module == modules.end())
            return true;
        std::ranges::copy(module->second.tag, reply.bytes.begin() + ModuleInfoReply::kTagOffset);
        for (std::size_t i = 0; i < 3; ++i)
            PutU16LE(reply.bytes, ModuleInfoReply::kVersionOffset + 2 * i, module->second.version[i]);
        return true;
    }
    default:
        return false;
    }
}
