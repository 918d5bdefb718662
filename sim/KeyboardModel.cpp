// SPDX-License-Identifier: MIT
#include "KeyboardModel.h"

#include "WriteEnableKey.h"

#include <algorithm>

namespace {

// Erased NOR flash reads as all ones.
constexpr std::uint8_t kErasedByte = 0xFF;

} // namespace

// The module-info replies are built once here. Later only m_main changes, when WritePage completes
// an image.
KeyboardModel::KeyboardModel(const KeyboardSettings& settings)
    : m_address(settings.address), m_capacityUnits(settings.capacityUnits),
      m_main(MakeModuleInfo(ModuleTag(MODULE_MAIN), settings.mainVersion)),
      m_bootloader(MakeModuleInfo(ModuleTag(MODULE_BOOTLOADER), settings.bootloaderVersion)),
      m_update(MakeModuleInfo(ModuleTag(MODULE_UPDATE), settings.updateVersion)) {}

ModuleInfoBlock KeyboardModel::ModuleInfo(std::uint16_t selector) const {
    switch (selector) {
    case MODULE_MAIN:
        return m_main;
    case MODULE_BOOTLOADER:
        return m_bootloader;
    case MODULE_UPDATE:
        return m_update;
    default:
        return {};
    }
}

void KeyboardModel::Receive(const CommandBlock& block) {
    // Stored before the command is looked at, so any command that makes no reply reads back as
    // written. That includes changes ignored for lack of write mode, which give no other sign of
    // refusal.
    m_sector = block;
    const auto& bytes = block.bytes;
    switch (CodeOf(block)) {
    case CMD_WRITE_ENABLE:
        // Assigned rather than only set, so a later block with a wrong key turns write mode off
        // again.
        m_writeMode = std::equal(kWriteEnableKey.begin(), kWriteEnableKey.end(),
                                 bytes.begin() + BlockOffset::kWriteEnableKey);
        break;
    case CMD_SET_ADDRESS:
        if (m_writeMode)
            std::copy_n(bytes.begin() + BlockOffset::kAddress, kAddressLength, m_address.begin());
        break;
    case CMD_GET_ADDRESS:
        Reply(m_address, ReplyOffset::kAddress);
        break;
    case CMD_SET_BATTERY_CAPACITY:
        if (m_writeMode)
            m_capacityUnits = bytes[BlockOffset::kCapacity];
        break;
    case CMD_GET_BATTERY_CAPACITY:
        Reply(std::span(&m_capacityUnits, 1), ReplyOffset::kCapacity);
        break;
    case CMD_ERASE_FLASH:
        if (m_writeMode)
            EraseFlash(GetU16LE(bytes, BlockOffset::kErasePageCount));
        break;
    case CMD_WRITE_PAGE:
        if (m_writeMode)
            WritePage(block);
        break;
    case CMD_GET_MODULE_INFO:
        Reply(ModuleInfo(GetU16LE(bytes, BlockOffset::kModuleSelector)));
        break;
    default:
        break;
    }
}

// The sector is cleared first, so bytes must not point into m_sector.
void KeyboardModel::Reply(std::span<const std::uint8_t> bytes, std::size_t offset) {
    m_sector.bytes.fill(0);
    std::ranges::copy(bytes, m_sector.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The page count sets the size of the whole flash, and earlier contents and written marks are
// lost. A count of 0 leaves no page that WritePage would accept.
void KeyboardModel::EraseFlash(std::uint16_t pageCount) {
    m_flash.assign(std::size_t{pageCount} * kPageSize, kErasedByte);
    m_pageWritten.assign(pageCount, false);
}

void KeyboardModel::WritePage(const CommandBlock& block) {
    const std::uint16_t page = GetU16LE(block.bytes, BlockOffset::kPageNumber);
    // The limit comes from the last erase. Before the first one there are no pages, so every write
    // is dropped.
    if (page >= m_pageWritten.size())
        return;
    // Page 3 lands at 3 * kPageSize. The old bytes are simply replaced, so a page can be written
    // again without an erase.
    std::copy_n(block.bytes.begin() + BlockOffset::kPageData, kPageSize,
                m_flash.begin() + std::ptrdiff_t{page} * kPageSize);
    // Marked before the check below, so pages 0 and 1 may arrive in either order and the second
    // one triggers the copy. Writing either again repeats it.
    m_pageWritten[page] = true;
    // The updater writes the first two pages last, so once both are in the image is
    // complete and its header describes the running main module.
    if (page <= 1 && m_pageWritten.size() >= 2 && m_pageWritten[0] && m_pageWritten[1])
        std::copy_n(m_flash.begin(), m_main.size(), m_main.begin());
}
