// SPDX-License-Identifier: MIT
// What the keyboard reports about itself: read into the five information fields by
// the refresh, which Connect and every change run.
#pragma once

#include "protocol/CommandBlock.h"
#include "protocol/FirmwareModules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class OperationReport;

// The battery capacity travels in units of 10 mAh.
inline constexpr int kMahPerUnit = 10;

// The address and the battery capacity (units of 10 mAh) as last read. Zero at start;
// written only from a reply that was read successfully and never cleared, so the
// next CMD_GET_ADDRESS and the Change boxes start from them, even after a reconnect.
extern Address g_address;
extern std::uint8_t g_batteryCapacity;

// What one refresh read: a value for each exchange that went through, nothing for
// one that failed (whatever its field still shows).
struct DeviceInfoRead {
    std::optional<Address> address;
    std::optional<int> batteryCapacityMah;
    // In the order of kFirmwareModules; "%d.%d.%d" as the field shows it.
    std::array<std::optional<std::string>, kFirmwareModules.size()> moduleVersions;

    // Every one of the five was read.
    bool Complete() const;
    // The first field, in the order of kInfoFields, that was not read.
    std::optional<InfoField> FirstUnread() const;
    // The first module, in the order they are asked for, that was not read: its row.
    const FirmwareModule* FirstUnreadModule() const;
};

// The address as its field shows it: the bytes as a zero-terminated string, so that a
// zero byte ends the text, while the cache keeps all five.
std::string AddressText(const Address& address);

// Five exchanges in a fixed order, none depending on another: a failed one only
// leaves its own field as it was. Address and capacity failures are silent; a module
// that cannot be read is logged. A device error of a read escapes as CFileException
// and ends the refresh there.
DeviceInfoRead RefreshDeviceInfo(OperationReport& report);
// Empties the five fields; the caches keep their values.
void ClearDeviceInfo(OperationReport& report);
