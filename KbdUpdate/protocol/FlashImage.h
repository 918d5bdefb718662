// SPDX-License-Identifier: MIT
// A firmware image as the keyboard takes it: 256-byte pages, at most 65,535 of them
// because the erase and page blocks carry 16-bit page fields. Pages 0 and 1 hold what
// the keyboard starts from, so they go out last: an update that stops half-way leaves
// them erased rather than pointing into a half-written image.
#pragma once

#include "protocol/CommandBlock.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr std::uint32_t kMaxImagePages = 0xFFFF;
inline constexpr std::uint64_t kMaxImageBytes = std::uint64_t{kMaxImagePages} * kPageSize;
// Pages 0 and 1 are sent after all the others; an image that ends inside them would
// leave the keyboard erased with nothing written.
inline constexpr std::uint64_t kLastPagesBytes = 2 * kPageSize;

// The file length divided by 256, a final partial page counted as a whole one.
std::uint64_t PageCount(std::uint64_t imageLength);

// The "ERROR!" line that refuses an image of this length before anything is erased,
// or an empty string when the image can be written.
std::string ImageSizeError(std::uint64_t imageLength);

// The image in memory, between its size check and the last page sent.
class FlashImage {
public:
    // bytes must hold more than two pages and at most kMaxImagePages pages.
    explicit FlashImage(std::vector<std::uint8_t> bytes);

    std::uint64_t Length() const { return m_bytes.size(); }
    std::uint16_t PageCount() const { return m_pageCount; }
    // Page number of the index-th page block sent: 2, 3, ..., n-1, then 0 and 1.
    std::uint16_t PageSentAt(std::uint32_t index) const;
    // The page's bytes, zero after the end of the image.
    Page PageData(std::uint16_t pageNumber) const;
    // How many bytes of the image the page holds (256, or fewer for the last one).
    std::uint32_t BytesInPage(std::uint16_t pageNumber) const;

private:
    std::span<const std::uint8_t> PageBytes(std::uint16_t pageNumber) const;

    std::vector<std::uint8_t> m_bytes;
    std::uint16_t m_pageCount;
};

// Position of the progress bar, 0 to 100, once bytesWritten of the image are in.
int ProgressPercent(std::uint64_t bytesWritten, std::uint64_t imageLength);
