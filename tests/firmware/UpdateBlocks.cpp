/*
 * Builds, in sending order, the blocks of an update that succeeds: two write-enables, the erase,
 * the image's pages and the five reads of the closing refresh.
 */
#include "UpdateBlocks.h"

std::vector<CommandBlock> UpdateBlocks(const std::vector<std::uint8_t>& image,
                                       const Address& cachedAddress) {
    const auto pageCount = static_cast<std::uint16_t>((image.size() + 255) / 256);
    std::vector<CommandBlock> blocks(2);
    BuildWriteEnable(blocks[0]);
    BuildWriteEnable(blocks[1]);
    BuildEraseFlash(blocks.emplace_back(), pageCount);
    for (std::uint16_t k = 0; k < pageCount; ++k) {
        // Adding 2 modulo the count puts pages 0 and 1 last: four pages go out as 2, 3, 0, 1.
        const std::uint16_t page = (k + 2) % pageCount;
        Page data{};
        for (std::size_t b = 0; b < 256 && page * 256u + b < image.size(); ++b)
            data[b] = image[page * 256u + b];
        BuildWritePage(blocks.emplace_back(), page, data);
    }
    BuildGetAddress(blocks.emplace_back(), cachedAddress);
    BuildGetBatteryCapacity(blocks.emplace_back());
    for (const std::uint16_t module : {MODULE_MAIN, MODULE_BOOTLOADER, MODULE_UPDATE})
        BuildGetModuleInfo(blocks.emplace_back(), module);
    return blocks;
}
