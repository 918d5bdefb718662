// SPDX-License-Identifier: MIT
// What the keyboard reports about itself: read into the five information fields by
// the refresh, which Connect and every change run.
#pragma once

#include "protocol/CommandBlock.h"

#include <cstdint>

class OperationReport;

// The address and the battery capacity (units of 10 mAh) as last read. Zero at start;
// written only from a reply that was read successfully and never cleared, so the
// next CMD_GET_ADDRESS and the Change boxes start from them, even after a reconnect.
extern Address g_address;
extern std::uint8_t g_batteryCapacity;

// Five exchanges in a fixed order, none depending on another: a failed one only
// leaves its own field as it was. Address and capacity failures are silent; a module
// that cannot be read is logged. A device error of a read escapes as CFileException
// and ends the refresh there.
void RefreshDeviceInfo(OperationReport& report);
// Empties the five fields; the caches keep their values.
void ClearDeviceInfo(OperationReport& report);
