// A keyboard on top of the scripted mailbox: it stores what the set commands carry
// and answers the reading commands from its fields; writes and reads of chosen
// commands can be made to fail.
#pragma once

#include "ExpectedBlocks.h"
#include "FakeMailbox.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct ModuleAnswer {
    std::string tag;
    std::array<std::uint16_t, 3> version;
};

class ScriptedKeyboard {
public:
    ScriptedKeyboard();

    Address address{'K', 'B', 'D', '0', '1'};
    std::uint8_t capacityUnits = 120;
    std::map<std::uint16_t, ModuleAnswer> modules{
        {MODULE_MAIN, {"DEVEDIDED", {1, 0, 12}}},
        {MODULE_BOOTLOADER, {"ORVKBBOOT0", {2, 3, 4}}},
        {MODULE_UPDATE, {"ORVKBMSC", {3, 0, 1}}},
    };
    // Command codes whose write, or whose read, reports failure.
    std::set<std::uint16_t> failingWrites;
    std::set<std::uint16_t> failingReads;
    // Command codes whose read raises a device error, as an unplugged drive does.
    std::set<std::uint16_t> throwingReads;
    // Every block written, in order, whatever the outcome.
    const std::vector<CommandBlock>& Written() const { return m_mailbox.written; }

private:
    bool Take(const CommandBlock& block);
    bool Answer(CommandBlock& reply) const;

    FakeMailbox m_mailbox;
};
