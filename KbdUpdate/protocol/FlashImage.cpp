// SPDX-License-Identifier: MIT
#include "protocol/FlashImage.h"

#include <algorithm>
#include <stdexcept>

// Cuts an image into pages and fixes their sending order. The constructor refuses a bad length, so
// the page methods can count on at least three pages. PageSentAt gives the page number that
// PageData and BytesInPage then look up through PageBytes. Adding 255 before dividing rounds up:
// 513 bytes make 3 pages.
std::uint64_t PageCount(std::uint64_t imageLength) {
    return (imageLength + kPageSize - 1) / kPageSize;
}

std::string ImageSizeError(std::uint64_t imageLength) {
    const std::string size = std::to_string(imageLength) + " bytes";
    if (imageLength > kMaxImageBytes)
        return "ERROR! Firmware image too large (" + size + ", at most " +
               std::to_string(kMaxImageBytes) + " bytes = " + std::to_string(kMaxImagePages) +
               " pages)!";
    if (imageLength <= kLastPagesBytes)
        return "ERROR! Firmware image too small (" + size + ", more than " +
               std::to_string(kLastPagesBytes) + " bytes needed)!";
    return {};
}

FlashImage::FlashImage(std::vector<std::uint8_t> bytes)
    : m_bytes(std::move(bytes)), m_pageCount(static_cast<std::uint16_t>(::PageCount(Length()))) {
    // An oversized image may have wrapped the 16-bit count above, but this throw keeps such an
    // object from existing.
    if (const std::string refusal = ImageSizeError(Length()); !refusal.empty())
        throw std::invalid_argument(refusal);
}

std::uint16_t FlashImage::PageSentAt(std::uint32_t index) const {
    // With 5 pages, indexes 0 to 4 give 2, 3, 4, 0, 1.
    return static_cast<std::uint16_t>((index + 2) % m_pageCount);
}

std::span<const std::uint8_t> FlashImage::PageBytes(std::uint16_t pageNumber) const {
    const std::size_t offset = std::size_t{pageNumber} * kPageSize;
    // pageNumber must be below the page count, or the subtraction wraps.
    return std::span(m_bytes).subspan(offset, std::min(kPageSize, m_bytes.size() - offset));
}

Page FlashImage::PageData(std::uint16_t pageNumber) const {
    Page page{};
    std::ranges::copy(PageBytes(pageNumber), page.begin());
    return page;
}

std::uint32_t FlashImage::BytesInPage(std::uint16_t pageNumber) const {
    return static_cast<std::uint32_t>(PageBytes(pageNumber).size());
}

int ProgressPercent(std::uint64_t bytesWritten, std::uint64_t imageLength) {
    // Multiplying first keeps the fraction: 300 of 1000 bytes give 30, not 0. imageLength must not
    // be zero.
    return static_cast<int>(bytesWritten * 100 / imageLength);
}
