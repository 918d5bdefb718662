// SPDX-License-Identifier: MIT
// The 512-byte mailbox blocks: command codes, the offsets of their fields, one
// builder per command, and the fields taken out of the replies.
#pragma once

#include "protocol/LittleEndian.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kPageSize = 256;
inline constexpr std::size_t kAddressLength = 5;
inline constexpr std::size_t kWriteEnableKeyLength = 12;
// Unbuffered transfers want the buffer aligned to the device's logical block size;
// a page boundary satisfies every device.
inline constexpr std::size_t kBlockAlignment = 4096;

struct CommandBlock {
    std::array<std::uint8_t, kBlockSize> bytes{};
};
static_assert(sizeof(CommandBlock) == kBlockSize, "a command block is one 512-byte sector");

enum CommandCode : std::uint16_t {
    CMD_WRITE_ENABLE = 1,
    CMD_SET_ADDRESS = 2,
    CMD_GET_ADDRESS = 3,
    CMD_SET_BATTERY_CAPACITY = 4,
    CMD_GET_BATTERY_CAPACITY = 5,
    CMD_ERASE_FLASH = 6,
    CMD_WRITE_PAGE = 7,
    CMD_GET_MODULE_INFO = 8,
};

enum ModuleSelector : std::uint16_t {
    MODULE_MAIN = 0x0081,
    MODULE_BOOTLOADER = 0x0001,
    MODULE_UPDATE = 0x0009,
};

// Where each field sits in a request block.
namespace BlockOffset {
inline constexpr std::size_t kCommand = 0;        // 16 bits, every block
inline constexpr std::size_t kWriteEnableKey = 2; // 12 bytes
inline constexpr std::size_t kAddress = 2;        // 5 bytes, set and get address
inline constexpr std::size_t kCapacity = 2;       // 8 bits, units of 10 mAh
inline constexpr std::size_t kErasePageCount = 4; // 16 bits
inline constexpr std::size_t kPageNumber = 2;     // 16 bits
inline constexpr std::size_t kPageData = 4;       // 256 bytes
inline constexpr std::size_t kModuleSelector = 2; // 16 bits
} // namespace BlockOffset

// Where each field sits in a reply block.
namespace ReplyOffset {
inline constexpr std::size_t kAddress = 0;        // 5 bytes
inline constexpr std::size_t kCapacity = 0;       // 8 bits
inline constexpr std::size_t kModuleTag = 64;     // zero-terminated
inline constexpr std::size_t kModuleVersion = 76; // three 16-bit numbers
inline constexpr std::size_t kModuleInfoLength = 256;
} // namespace ReplyOffset

using Address = std::array<std::uint8_t, kAddressLength>;
using Page = std::array<std::uint8_t, kPageSize>;

inline std::uint16_t CodeOf(const CommandBlock& block) {
    return GetU16LE(block.bytes, BlockOffset::kCommand);
}

// Each builder zeroes the whole block before it writes the command's fields.
void BuildWriteEnable(CommandBlock& block);
void BuildSetAddress(CommandBlock& block, std::span<const std::uint8_t, kAddressLength> address);
void BuildGetAddress(CommandBlock& block, const Address& cachedAddress);
void BuildSetBatteryCapacity(CommandBlock& block, std::uint8_t capacityUnits);
void BuildGetBatteryCapacity(CommandBlock& block);
void BuildEraseFlash(CommandBlock& block, std::uint16_t pageCount);
void BuildWritePage(CommandBlock& block, std::uint16_t pageNumber, const Page& data);
void BuildGetModuleInfo(CommandBlock& block, std::uint16_t selector);

// Reply fields.
Address ReplyAddress(const CommandBlock& reply);
std::uint8_t ReplyBatteryCapacity(const CommandBlock& reply);

// The part of a CMD_GET_MODULE_INFO reply that is kept before the next request.
class ModuleInfoReply {
public:
    static constexpr std::size_t kKeptBytes = ReplyOffset::kModuleInfoLength;
    static constexpr std::size_t kTagOffset = ReplyOffset::kModuleTag;
    static constexpr std::size_t kVersionOffset = ReplyOffset::kModuleVersion;

    explicit ModuleInfoReply(const CommandBlock& reply);

    // The zero-terminated tag at byte 64 equals expected, terminator included. A tag
    // with no terminator inside the kept bytes matches nothing.
    bool TagEquals(std::string_view expected) const;
    std::array<std::uint16_t, 3> Version() const;

private:
    std::array<std::uint8_t, kKeptBytes> m_bytes;
};
