// What the keyboard last reported about itself, and the table of its firmware
// modules. RefreshDeviceInfo and ClearDeviceInfo, members of the main window, are
// defined in DeviceInfo.cpp.
#pragma once

#include "CommandBlock.h"

#include <array>
#include <cstdint>
#include <string_view>

// The address and the battery capacity (units of 10 mAh) as last read. Zero at start;
// written only from a reply that was read successfully and never cleared, so the
// next CMD_GET_ADDRESS and the Change boxes start from them, even after a reconnect.
extern Address g_address;
extern std::uint8_t g_batteryCapacity;

struct FirmwareModule {
    std::uint16_t selector;
    std::string_view expectedTag;
    int fieldId;
    std::string_view failureLine;
};

// One CMD_GET_MODULE_INFO per row, sent in this order.
extern const std::array<FirmwareModule, 3> kFirmwareModules;
