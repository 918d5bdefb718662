// SPDX-License-Identifier: MIT
// The address and battery capacity changes: what the user typed is checked, the
// keyboard switched to write mode, the value sent and the fields read again.
#pragma once

#include "core/DeviceInfo.h"
#include "protocol/CommandBlock.h"

#include <cstdint>
#include <optional>
#include <string>

class OperationReport;

inline constexpr int kMinCapacityMah = 10;
inline constexpr int kMaxCapacityMah = 2550;

inline const std::string kAddressLengthRefusal = "Required address length: 5 characters!";
inline const std::string kCapacityRangeRefusal = "Required values: 10 - 2550";

// The address an entry asks for: its bytes as they are, when there are exactly five.
std::optional<Address> AddressFromEntry(const std::string& entry);
// The capacity an entry asks for, in units of 10 mAh: the number it starts with, when
// that is within 10 to 2550 mAh.
std::optional<std::uint8_t> CapacityUnitsFromEntry(const std::string& entry);

// What the Change boxes start from: the cached values as last read.
std::string AddressEntryFromCache();
std::string CapacityEntryFromCache();

// What became of a change, for the caller's decisions; the report has told the user.
struct ChangeOutcome {
    enum Result {
        done,            // the value's block was written and the fields read again
        refused,         // the entry does not fit; nothing was sent
        writeModeFailed, // CMD_WRITE_ENABLE could not be written
        changeFailed,    // the value's block could not be written
    } result;
    std::string message;                   // the refusal or failure shown; empty when done
    std::optional<DeviceInfoRead> refresh; // the refresh that followed a done change
};

// An entry that does not fit is refused with a box and nothing is sent.
ChangeOutcome ChangeAddress(const std::string& entry, OperationReport& report);
ChangeOutcome ChangeBatteryCapacity(const std::string& entry, OperationReport& report);
