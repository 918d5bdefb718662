// SPDX-License-Identifier: MIT
// The keyboard's three firmware modules: how each is asked for, the tag its reply
// must carry, the field that shows its version and the line logged when it cannot
// be read.
#pragma once

#include "protocol/CommandBlock.h"

#include <array>
#include <cstdint>
#include <string_view>

// The five values the keyboard reports about itself, in the order they are shown.
enum class InfoField {
    address,
    batteryCapacity,
    firmwareVersion,
    bootloaderVersion,
    updaterVersion
};

inline constexpr std::array kInfoFields{InfoField::address, InfoField::batteryCapacity,
                                        InfoField::firmwareVersion, InfoField::bootloaderVersion,
                                        InfoField::updaterVersion};

struct FirmwareModule {
    std::uint16_t selector;
    std::string_view expectedTag;
    InfoField field;
    std::string_view failureLine;
};

// One CMD_GET_MODULE_INFO per row, sent in this order.
inline constexpr std::array<FirmwareModule, 3> kFirmwareModules{{
    {MODULE_MAIN, "DEVEDIDED", InfoField::firmwareVersion,
     "ERROR! Reading main module version failed!"},
    {MODULE_BOOTLOADER, "ORVKBBOOT0", InfoField::bootloaderVersion,
     "ERROR! Reading bootloader module version failed!"},
    {MODULE_UPDATE, "ORVKBMSC", InfoField::updaterVersion,
     "ERROR! Reading update module version failed!"},
}};
