// The 512-byte mailbox blocks: command codes, one builder per command, and the
// fields taken out of the replies.
#pragma once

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

// Every request is built in and every reply read into this one buffer.
// Aligned for O_DIRECT transfers.
extern CommandBlock g_command;

using Address = std::array<std::uint8_t, kAddressLength>;
using Page = std::array<std::uint8_t, kPageSize>;

// Little-endian fields.
void PutU16LE(CommandBlock& block, std::size_t offset, std::uint16_t value);
std::uint16_t GetU16LE(std::span<const std::uint8_t> bytes, std::size_t offset);

// Each builder zeroes the whole block before it writes the command's fields.
void BuildWriteEnable(CommandBlock& block);
void BuildSetAddress(CommandBlock& block, std::span<const std::uint8_t, kAddressLength> address);
void BuildGetAddress(CommandBlock& block, const Address& cachedAddress);
void BuildSetBatteryCapacity(CommandBlock& block, std::uint8_t capacityUnits);
void BuildGetBatteryCapacity(CommandBlock& block);
void BuildEraseFlash(CommandBlock& block, std::uint16_t pageCount);
void BuildWritePage(CommandBlock& block, std::uint16_t pageNumber, const Page& data);
void BuildGetModuleInfo(CommandBlock& block, std::uint16_t selector);

// Sends CMD_WRITE_ENABLE from g_command: 0 when written, 1 when not.
int SendWriteEnable();

// Reply fields.
Address ReplyAddress(const CommandBlock& reply);
std::uint8_t ReplyBatteryCapacity(const CommandBlock& reply);

// The part of a CMD_GET_MODULE_INFO reply that is kept before the next request.
class ModuleInfoReply {
public:
    static constexpr std::size_t kKeptBytes = 256;
    static constexpr std::size_t kTagOffset = 64;
    static constexpr std::size_t kVersionOffset = 76;

    explicit ModuleInfoReply(const CommandBlock& reply);

    // The zero-terminated tag at byte 64 equals expected, terminator included. A tag
    // with no terminator inside the kept bytes matches nothing.
    bool TagEquals(std::string_view expected) const;
    std::array<std::uint16_t, 3> Version() const;

private:
    std::array<std::uint8_t, kKeptBytes> m_bytes;
};
