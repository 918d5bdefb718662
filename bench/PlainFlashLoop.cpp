// SPDX-License-Identifier: MIT
#include "PlainFlashLoop.h"

#include "UpdateBlocks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

double PlainFlashLoopSeconds(const std::string& mailboxPath, const FlashImage& image) {
    const int fd = ::open(mailboxPath.c_str(), O_RDWR | O_DIRECT | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + mailboxPath + ": " + std::strerror(errno));
    // Closes the descriptor on every way out, a throw from put included.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // O_DIRECT wants the buffer aligned, and aligned_alloc a size that is a multiple of the
    // alignment, so kBlockAlignment serves as both.
    const std::unique_ptr<CommandBlock, decltype(&std::free)> block(
        static_cast<CommandBlock*>(std::aligned_alloc(kBlockAlignment, kBlockAlignment)),
        &std::free);
    // SendUpdateBlocks rebuilds this one buffer before each call; a short write counts as a
    // failure too.
    const auto put = [&] {
        if (::pwrite(fd, block->bytes.data(), kBlockSize, 0) != kBlockSize)
            throw std::runtime_error("plain write failed: " + std::string(std::strerror(errno)));
    };

    return SendUpdateBlocks(*block, image, put);
}
