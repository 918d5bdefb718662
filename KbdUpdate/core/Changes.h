// SPDX-License-Identifier: MIT
// The address and battery capacity changes: what the user typed is checked, the
// keyboard switched to write mode, the value sent and the fields read again.
#pragma once

#include "protocol/CommandBlock.h"

#include <cstdint>
#include <optional>
#include <string>

class OperationReport;

inline constexpr int kMinCapacityMah = 10;
inline constexpr int kMaxCapacityMah = 2550;
inline constexpr int kMahPerUnit = 10;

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

// An entry that does not fit is refused with a box and nothing is sent.
void ChangeAddress(const std::string& entry, OperationReport& report);
void ChangeBatteryCapacity(const std::string& entry, OperationReport& report);
