// SPDX-License-Identifier: MIT
#include "UpdateBlocks.h"

#include "ExpectedBlocks.h"

// Expected blocks for an update, built with the same block builders the other tests use.
std::vector<CommandBlock> UpdateBlocks(const std::vector<std::uint8_t>& image,
                                       const Address& cachedAddress) {
    // Rounds up to whole 256-byte pages: 257 bytes give 2. The count must fit 16 bits.
    const auto pageCount = static_cast<std::uint16_t>((image.size() + 255) / 256);
    std::vector<CommandBlock> flash(1);
    BuildEraseFlash(flash[0], pageCount);
    for (std::uint16_t k = 0; k < pageCount; ++k) {
        // Five pages go out as 2, 3, 4, 0, 1.
        const std::uint16_t page = (k + 2) % pageCount;
        // Zeros stay behind the image's end in a partly filled last page.
        Page data{};
        for (std::size_t b = 0; b < 256 && page * 256u + b < image.size(); ++b)
            data[b] = image[page * 256u + b];
        BuildWritePage(flash.emplace_back(), page, data);
    }
    return Blocks({{WriteEnableBlock(), WriteEnableBlock()}, flash, RefreshBlocks(cachedAddress)});
}
