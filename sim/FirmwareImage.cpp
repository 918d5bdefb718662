// SPDX-License-Identifier: MIT
#include "FirmwareImage.h"

#include "Noise.h"

#include <stdexcept>
#include <string>

// Builds a sample firmware image in memory, filling everything after the first page with noise
// from a fixed seed before the module header is written.
std::vector<std::uint8_t> MakeFirmwareImage(std::size_t size, const Version& version,
                                            std::string_view tag) {
    if (size < kPageSize)
        throw std::invalid_argument("a firmware image needs at least " + std::to_string(kPageSize) +
                                    " bytes for its header");
    std::vector<std::uint8_t> image(size);
    // An image of exactly one page has nothing to fill.
    Noise(0x4B455354).Fill(std::span(image).subspan(kPageSize));
    WriteModuleHeader(image, tag, version);
    return image;
}
