// SPDX-License-Identifier: MIT
#include "ExpectedBlocks.h"

CommandBlock WriteEnableBlock() {
    CommandBlock block;
    BuildWriteEnable(block);
    return block;
}

// The order is that of sending, so a comparison with the received blocks checks it too. Only the
// first block depends on cachedAddress.
std::vector<CommandBlock> RefreshBlocks(const Address& cachedAddress) {
    std::vector<CommandBlock> blocks(5);
    BuildGetAddress(blocks[0], cachedAddress);
    BuildGetBatteryCapacity(blocks[1]);
    BuildGetModuleInfo(blocks[2], MODULE_MAIN);
    BuildGetModuleInfo(blocks[3], MODULE_BOOTLOADER);
    BuildGetModuleInfo(blocks[4], MODULE_UPDATE);
    return blocks;
}

std::vector<CommandBlock> Blocks(std::initializer_list<std::vector<CommandBlock>> parts) {
    std::vector<CommandBlock> blocks;
    for (const auto& part : parts)
        blocks.insert(blocks.end(), part.begin(), part.end());
    return blocks;
}

// GoogleTest finds this overload by argument-dependent lookup.
void PrintTo(const CommandBlock& block, std::ostream* out) {
    *out << "{code " << GetU16LE(block.bytes, 0);
    // Starts at 2 because the code already covers bytes 0 and 1. Byte 10 holding 0x1f prints as ",
    // [10]=0x1f": the index stays decimal.
    for (std::size_t i = 2; i < block.bytes.size(); ++i)
        if (block.bytes[i] != 0)
            *out << ", [" << i << "]=0x" << std::hex << int{block.bytes[i]} << std::dec;
    *out << '}';
}
