// SPDX-License-Identifier: MIT
// The keyboard's behaviour behind the mailbox sector, free of any transport, so it
// can be driven and inspected directly.
#pragma once

#include "ModuleInfo.h"
#include "protocol/CommandBlock.h"

#include <cstdint>
#include <span>
#include <vector>

struct KeyboardSettings {
    Address address{'K', 'B', '0', '0', '1'};
    std::uint8_t capacityUnits = 120; // units of 10 mAh
    Version mainVersion{1, 0, 12};
    Version bootloaderVersion{1, 0, 3};
    Version updateVersion{1, 1, 0};
};

class KeyboardModel {
public:
    explicit KeyboardModel(const KeyboardSettings& settings = {});

    // Acts on one block written to the mailbox sector.
    void Receive(const CommandBlock& block);

    // What a read of the mailbox sector returns now: the reply of a reading command,
    // otherwise the last block written, as a plain disk would.
    const CommandBlock& Sector() const { return m_sector; }

    bool InWriteMode() const { return m_writeMode; }
    const Address& CurrentAddress() const { return m_address; }
    std::uint8_t CapacityUnits() const { return m_capacityUnits; }
    std::span<const std::uint8_t> Flash() const { return m_flash; }
    // The module-info block for a selector; all zero for an unknown selector.
    ModuleInfoBlock ModuleInfo(std::uint16_t selector) const;

private:
    void EraseFlash(std::uint16_t pageCount);
    void WritePage(const CommandBlock& block);
    // The next read returns bytes at offset, zeros elsewhere. A module-info block is laid
    // out from the reply's first byte on, hence the default.
    void Reply(std::span<const std::uint8_t> bytes, std::size_t offset = 0);

    Address m_address;
    std::uint8_t m_capacityUnits;
    ModuleInfoBlock m_main;
    ModuleInfoBlock m_bootloader;
    ModuleInfoBlock m_update;
    bool m_writeMode = false;
    std::vector<std::uint8_t> m_flash;
    std::vector<bool> m_pageWritten;
    CommandBlock m_sector{};
};
