// SPDX-License-Identifier: MIT
#include "DiskImage.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

// Passes reads and writes through to an image file, except for one sector that goes to the
// MailboxDevice. Read and Write each hand Transfer their own pair of file and mailbox routines,
// and Transfer does the clipping and splitting for both. The object owns the descriptor but only
// refers to the mailbox, which must outlive it.
DiskImage::DiskImage(const std::filesystem::path& image, std::uint64_t mailboxOffset,
                     MailboxDevice& mailbox)
    : m_fd(::open(image.c_str(), O_RDWR | O_CLOEXEC)), m_mailboxOffset(mailboxOffset),
      m_mailbox(mailbox) {
    if (m_fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + image.string());
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        // Saved first because close may change errno. The destructor does not run when a
        // constructor throws, so the descriptor is closed by hand here.
        const int error = errno;
        ::close(m_fd);
        throw std::system_error(error, std::generic_category(), "cannot stat " + image.string());
    }
    m_size = static_cast<std::uint64_t>(info.st_size);
    if (mailboxOffset % kBlockSize != 0 || mailboxOffset + kBlockSize > m_size) {
        ::close(m_fd);
        throw std::invalid_argument("the mailbox offset is not a sector inside the image");
    }
}

DiskImage::~DiskImage() {
    ::close(m_fd);
}

template <typename Byte, typename FileIo, typename MailboxIo>
long DiskImage::Transfer(std::span<Byte> buffer, std::uint64_t offset, FileIo fileIo,
                         MailboxIo mailboxIo) {
    if (offset >= m_size)
        return 0;
    // The check above keeps the subtraction from wrapping. With a size of 1000, 200 bytes at 900
    // become 100.
    buffer = buffer.first(
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), m_size - offset)));
    const std::uint64_t end = offset + buffer.size();
    const std::uint64_t mailboxEnd = m_mailboxOffset + kBlockSize;
    // Both ranges exclude their end, so a request that stops exactly where the mailbox starts does
    // not touch it.
    const bool touchesMailbox = offset < mailboxEnd && end > m_mailboxOffset;
    if (!touchesMailbox)
        return fileIo(buffer, offset);
    if (offset > m_mailboxOffset || end < mailboxEnd)
        return -EIO;

    const auto before = static_cast<std::size_t>(m_mailboxOffset - offset);
    // The mailbox goes first, so when it refuses, no file bytes of this request have been
    // transferred. It reports a positive errno, negated here.
    if (const int error = mailboxIo(buffer.subspan(before).template first<kBlockSize>()))
        return -error;
    // Either part is empty when the request starts or ends at the mailbox sector's edge.
    for (const auto& [part, at] : {std::pair(buffer.first(before), offset),
                                   std::pair(buffer.subspan(before + kBlockSize), mailboxEnd)}) {
        if (part.empty())
            continue;
        if (const long done = fileIo(part, at); done < 0)
            return done;
    }
    return static_cast<long>(buffer.size());
}

long DiskImage::Read(std::span<std::uint8_t> buffer, std::uint64_t offset) {
    return Transfer(
        buffer, offset,
        [this](std::span<std::uint8_t> part, std::uint64_t at) -> long {
            const ssize_t done = ::pread(m_fd, part.data(), part.size(), static_cast<off_t>(at));
            return done < 0 ? -errno : done;
        },
        [this](std::span<std::uint8_t, kBlockSize> sector) { return m_mailbox.Read(sector); });
}

long DiskImage::Write(std::span<const std::uint8_t> data, std::uint64_t offset) {
    return Transfer(
        data, offset,
        [this](std::span<const std::uint8_t> part, std::uint64_t at) -> long {
            const ssize_t done = ::pwrite(m_fd, part.data(), part.size(), static_cast<off_t>(at));
            return done < 0 ? -errno : done;
        },
        [this](std::span<const std::uint8_t, kBlockSize> sector) {
            return m_mailbox.Write(sector);
        });
}
