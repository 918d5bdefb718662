// SPDX-License-Identifier: MIT
// The disk image the simulator serves: every byte comes from the image file except
// the mailbox sector, which belongs to the keyboard.
#pragma once

#include "MailboxDevice.h"

#include <cstdint>
#include <filesystem>
#include <span>

class DiskImage {
public:
    // Opens the image read-write. Throws std::system_error; std::invalid_argument when
    // the mailbox sector lies outside the image.
    DiskImage(const std::filesystem::path& image, std::uint64_t mailboxOffset,
              MailboxDevice& mailbox);
    ~DiskImage();
    DiskImage(const DiskImage&) = delete;
    DiskImage& operator=(const DiskImage&) = delete;

    std::uint64_t Size() const { return m_size; }

    // Transfers at offset, clipped to the image. Each returns the byte count or -errno.
    // A request that covers only part of the mailbox sector fails with -EIO: the block
    // device above never sends one, so it means the image was laid out wrongly.
    long Read(std::span<std::uint8_t> buffer, std::uint64_t offset);
    long Write(std::span<const std::uint8_t> data, std::uint64_t offset);

private:
    // Splits [offset, offset + buffer.size()) into the parts before, on and after the
    // mailbox sector and hands each to the matching routine.
    template <typename Byte, typename FileIo, typename MailboxIo>
    long Transfer(std::span<Byte> buffer, std::uint64_t offset, FileIo fileIo, MailboxIo mailboxIo);

    int m_fd;
    std::uint64_t m_size;
    std::uint64_t m_mailboxOffset;
    MailboxDevice& m_mailbox;
};
