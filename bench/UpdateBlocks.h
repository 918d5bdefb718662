// SPDX-License-Identifier: MIT
// The blocks of an update in their order, for the bare loops the flash benchmarks
// compare with: each loop brings only its platform's way of writing one block.
#pragma once

#include "protocol/CommandBlock.h"
#include "protocol/FlashImage.h"

#include <chrono>

// Builds in block, and hands to put, the write-enable, then the erase and every page in
// its order. Returns the seconds from the erase to the last page.
template <class Put>
double SendUpdateBlocks(CommandBlock& block, const FlashImage& image, Put put) {
    BuildWriteEnable(block);
    put();
    const auto start = std::chrono::steady_clock::now();
    BuildEraseFlash(block, image.PageCount());
    put();
    for (std::uint32_t index = 0; index < image.PageCount(); ++index) {
        const std::uint16_t page = image.PageSentAt(index);
        BuildWritePage(block, page, image.PageData(page));
        put();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
