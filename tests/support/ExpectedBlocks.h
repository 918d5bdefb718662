// SPDX-License-Identifier: MIT
// The blocks a test expects the keyboard to receive.
#pragma once

#include "protocol/CommandBlock.h"

#include <initializer_list>
#include <ostream>
#include <vector>

CommandBlock WriteEnableBlock();
// The five blocks a refresh sends while g_address holds cachedAddress.
std::vector<CommandBlock> RefreshBlocks(const Address& cachedAddress);
// The parts one after the other.
std::vector<CommandBlock> Blocks(std::initializer_list<std::vector<CommandBlock>> parts);

inline bool operator==(const CommandBlock& a, const CommandBlock& b) {
    return a.bytes == b.bytes;
}
// A block in a failure message: its code and every byte that is not zero.
void PrintTo(const CommandBlock& block, std::ostream* out);
