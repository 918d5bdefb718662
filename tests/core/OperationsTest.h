// SPDX-License-Identifier: MIT
// What the operations tests share: the keyboard they start from, the caches as an
// earlier refresh left them, and the fields as a report shows them.
#pragma once

#include "KeyboardModel.h"
#include "RecordingReport.h"
#include "core/DeviceInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The keyboard's address and capacity, which the caches hold after a refresh.
inline constexpr Address kKeyboardAddress{'K', 'B', 'D', '0', '1'};
inline constexpr std::uint8_t kKeyboardCapacityUnits = 120;

// The simulator's keyboard with the values the tests expect to see.
inline KeyboardSettings TestKeyboard() {
    KeyboardSettings settings;
    settings.address = kKeyboardAddress;
    settings.capacityUnits = kKeyboardCapacityUnits;
    settings.mainVersion = {1, 0, 12};
    settings.bootloaderVersion = {2, 3, 4};
    settings.updateVersion = {3, 0, 1};
    return settings;
}

// The caches of a program that has not read the keyboard yet.
inline void ResetCaches() {
    g_address = {};
    g_batteryCapacity = 0;
}

// What the field shows: "" when it was never shown or shown empty, as the window
// starts with every field empty.
inline std::string FieldText(const RecordingReport& report, InfoField field) {
    const auto shown = report.fields.find(field);
    return shown == report.fields.end() ? std::string() : shown->second;
}

// Address, capacity, main, bootloader and updater version, as shown.
inline std::vector<std::string> Fields(const RecordingReport& report) {
    std::vector<std::string> fields;
    for (InfoField field : kInfoFields)
        fields.push_back(FieldText(report, field));
    return fields;
}
