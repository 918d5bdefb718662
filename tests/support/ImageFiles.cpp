// SPDX-License-Identifier: MIT
#include "ImageFiles.h"

#include <fstream>
#include <stdexcept>

std::uint8_t PatternByte(std::size_t offset) {
    // Because 7 is odd, 256 consecutive offsets within one such block give 256 different values.
    // The middle term shifts the next block: offset 0 gives 1, offset 256 gives 2.
    return static_cast<std::uint8_t>(offset * 7 + offset / 256 + 1);
}

std::vector<std::uint8_t> PatternImage(std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t k = 0; k < length; ++k)
        bytes[k] = PatternByte(k);
    return bytes;
}

std::string ImageFiles::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = Missing(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a failed open or write before the path is handed on.
    if (!out.flush())
        throw std::runtime_error("cannot write the test image " + path);
    return path;
}

std::string ImageFiles::Missing(const std::string& name) const {
    return (m_dir / name).string();
}
