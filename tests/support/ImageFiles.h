// SPDX-License-Identifier: MIT
// Firmware image files for the tests: a byte pattern that tells every page apart,
// written to a temporary directory that goes away with the object.
#pragma once

#include "TempDir.h"

#include <cstdint>
#include <string>
#include <vector>

// Byte k of the image; differs between pages and within a page.
std::uint8_t PatternByte(std::size_t offset);
std::vector<std::uint8_t> PatternImage(std::size_t length);

class ImageFiles {
public:
    // The full path of a new file holding bytes.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
    // A path in the directory where no file exists.
    std::string Missing(const std::string& name) const;

private:
    TempDir m_dir;
};
