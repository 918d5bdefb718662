// SPDX-License-Identifier: MIT
// How the tool names each of the five values the keyboard reports: in the "Name:
// value" lines, in error messages and as the JSON key.
#pragma once

#include "protocol/FirmwareModules.h"

#include <array>
#include <cstddef>
#include <string_view>

struct InfoFieldNames {
    InfoField field;
    std::string_view label;   // the window's label without its colon
    std::string_view inText;  // within a sentence
    std::string_view jsonKey; // the capacity's key names its unit: the value is a number
};

// In the order of kInfoFields.
inline constexpr std::array<InfoFieldNames, kInfoFields.size()> kInfoFieldNames{{
    {InfoField::address, "Address", "address", "address"},
    {InfoField::batteryCapacity, "Battery capacity", "battery capacity", "battery_capacity_mah"},
    {InfoField::firmwareVersion, "Firmware version", "firmware version", "firmware_version"},
    {InfoField::bootloaderVersion, "Bootloader version", "bootloader version",
     "bootloader_version"},
    {InfoField::updaterVersion, "Updater version", "updater version", "updater_version"},
}};

constexpr const InfoFieldNames& NamesOf(InfoField field) {
    return kInfoFieldNames[static_cast<std::size_t>(field)];
}

static_assert([] {
    for (std::size_t k = 0; k < kInfoFields.size(); ++k)
        if (kInfoFieldNames[k].field != kInfoFields[k])
            return false;
    return true;
}());
