// SPDX-License-Identifier: MIT
#include "PlainFlashLoop.h"

#include "protocol/CommandBlock.h"

#include <cerrno>
#include <chrono>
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
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const std::unique_ptr<CommandBlock, decltype(&std::free)> block(
        static_cast<CommandBlock*>(std::aligned_alloc(kBlockAlignment, kBlockAlignment)),
        &std::free);
    const auto put = [&] {
        if (::pwrite(fd, block->bytes.data(), kBlockSize, 0) != kBlockSize)
            throw std::runtime_error("plain write failed: " + std::string(std::strerror(errno)));
    };

    BuildWriteEnable(*block);
    put();
    const auto start = std::chrono::steady_clock::now();
    BuildEraseFlash(*block, image.PageCount());
    put();
    for (std::uint32_t index = 0; index < image.PageCount(); ++index) {
        const std::uint16_t page = image.PageSentAt(index);
        BuildWritePage(*block, page, image.PageData(page));
        put();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
