// SPDX-License-Identifier: MIT
// The main window's read-only field for each value the keyboard reports, and the
// buttons that change the values.
#pragma once

#include "protocol/FirmwareModules.h"
#include "res/resource.h"

#include <array>
#include <cstddef>

// In the order of kInfoFields.
inline constexpr std::array<int, kInfoFields.size()> kInfoFieldControls{
    IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION, IDC_UPDATER_VERSION};

// Enabled while a keyboard is connected.
inline constexpr std::array<int, 3> kChangeButtons{IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY,
                                                   IDC_CHANGE_FIRMWARE};

constexpr int ControlOfField(InfoField field) {
    return kInfoFieldControls[static_cast<std::size_t>(field)];
}
