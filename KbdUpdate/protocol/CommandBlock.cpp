// SPDX-License-Identifier: MIT
#include "protocol/CommandBlock.h"

#include "WriteEnableKey.h"

#include <algorithm>
#include <cstring>

// A key of another length would leave part of its field zero or run into the bytes after it, so
// the build stops instead.
static_assert(kWriteEnableKey.size() == kWriteEnableKeyLength);

namespace {

// Clears the whole block before setting the command. The callers reuse one block for requests and
// replies, so without this, bytes of an earlier reply would go out with the next request.
void StartBlock(CommandBlock& block, CommandCode code) {
    block.bytes.fill(0);
    PutU16LE(block.bytes, BlockOffset::kCommand, code);
}

} // namespace

void BuildWriteEnable(CommandBlock& block) {
    StartBlock(block, CMD_WRITE_ENABLE);
    std::ranges::copy(kWriteEnableKey, block.bytes.begin() + BlockOffset::kWriteEnableKey);
}

// The fixed extent makes the caller settle the length first. The bytes go in as they are, with no
// terminator.
void BuildSetAddress(CommandBlock& block, std::span<const std::uint8_t, kAddressLength> address) {
    StartBlock(block, CMD_SET_ADDRESS);
    std::ranges::copy(address, block.bytes.begin() + BlockOffset::kAddress);
}

// The cached address must not lie inside the block, which is cleared before the copy.
void BuildGetAddress(CommandBlock& block, const Address& cachedAddress) {
    StartBlock(block, CMD_GET_ADDRESS);
    std::ranges::copy(cachedAddress, block.bytes.begin() + BlockOffset::kAddress);
}

// Takes units of 10 mAh: 2550 mAh arrives as 255, the most a byte holds, and 1234 as 123, the
// remainder dropped by the caller's division.
void BuildSetBatteryCapacity(CommandBlock& block, std::uint8_t capacityUnits) {
    StartBlock(block, CMD_SET_BATTERY_CAPACITY);
    block.bytes[BlockOffset::kCapacity] = capacityUnits;
}

void BuildGetBatteryCapacity(CommandBlock& block) {
    StartBlock(block, CMD_GET_BATTERY_CAPACITY);
}

void BuildEraseFlash(CommandBlock& block, std::uint16_t pageCount) {
    StartBlock(block, CMD_ERASE_FLASH);
    PutU16LE(block.bytes, BlockOffset::kErasePageCount, pageCount);
}

// Each block carries its own page number, so pages need not be sent in ascending order.
void BuildWritePage(CommandBlock& block, std::uint16_t pageNumber, const Page& data) {
    StartBlock(block, CMD_WRITE_PAGE);
    PutU16LE(block.bytes, BlockOffset::kPageNumber, pageNumber);
    // std::copy rather than std::ranges::copy: GCC 12 makes the latter a byte loop here,
    // and this runs for every page of an update.
    std::copy(data.begin(), data.end(), block.bytes.begin() + BlockOffset::kPageData);
}

void BuildGetModuleInfo(CommandBlock& block, std::uint16_t selector) {
    StartBlock(block, CMD_GET_MODULE_INFO);
    PutU16LE(block.bytes, BlockOffset::kModuleSelector, selector);
}

// Does not check the reply; call it only after a successful read. The address is copied out, so
// the block can be reused.
Address ReplyAddress(const CommandBlock& reply) {
    Address address;
    std::copy_n(reply.bytes.begin() + ReplyOffset::kAddress, kAddressLength, address.begin());
    return address;
}

std::uint8_t ReplyBatteryCapacity(const CommandBlock& reply) {
    return reply.bytes[ReplyOffset::kCapacity];
}

ModuleInfoReply::ModuleInfoReply(const CommandBlock& reply) {
    std::copy_n(reply.bytes.begin(), kKeptBytes, m_bytes.begin());
}

// The tag must end in a zero within the kept bytes and match in full: "ORVKBMSC2" fails against
// "ORVKBMSC" on length, 9 to 8. Comparing lengths first also keeps memcmp inside the expected
// text.
bool ModuleInfoReply::TagEquals(std::string_view expected) const {
    const auto tagArea = std::span(m_bytes).subspan(kTagOffset);
    const auto terminator = std::ranges::find(tagArea, std::uint8_t{0});
    if (terminator == tagArea.end())
        return false;
    const auto tagLength = static_cast<std::size_t>(terminator - tagArea.begin());
    return tagLength == expected.size() &&
           std::memcmp(tagArea.data(), expected.data(), tagLength) == 0;
}

// Three adjacent 16-bit numbers, two bytes apart; 1, 2 and 3 are shown as "1.2.3".
std::array<std::uint16_t, 3> ModuleInfoReply::Version() const {
    return {GetU16LE(m_bytes, kVersionOffset), GetU16LE(m_bytes, kVersionOffset + 2),
            GetU16LE(m_bytes, kVersionOffset + 4)};
}
