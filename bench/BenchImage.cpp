// SPDX-License-Identifier: MIT
#include "BenchImage.h"

#include "FirmwareImage.h"
#include "protocol/FlashImage.h"

#include <fstream>
#include <stdexcept>

std::vector<std::uint8_t> BenchImage() {
    return MakeFirmwareImage(kMaxImageBytes, Version{1, 0, 0});
}

void WriteBenchFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or write only sets the stream's state; the flush pushes the buffered bytes out
    // first, so that a full disk shows here and isn't lost in the destructor.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}
