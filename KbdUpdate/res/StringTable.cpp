// SPDX-License-Identifier: MIT
#include "res/StringTable.h"

#include "res/resource.h"

// Looks up the program's texts by id in a switch; a new id needs its own case here, or its text
// comes out empty.
std::string LoadResourceString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About KestaKeyboardUpdate...";
    case IDS_CONNECT:
        return "Connect";
    case IDS_DISCONNECT:
        return "Disconnect";
    case IDS_INPUT_CAPTION:
        return "Enter value";
    case IDS_ADDRESS_PROMPT:
        return "Address (5 characters):";
    case IDS_CAPACITY_PROMPT:
        // The range follows from the 8-bit capacity field in units of 10 mAh: 1 to 255 units.
        return "Capacity (10 - 2550) [mAh]:";
    case IDS_FIRMWARE_FILTER:
        // Pairs of shown text and pattern, each part ended by '|'.
        return "*.bin|*.bin|*.*|*.*|";
    case IDS_UNKNOWN_ERROR:
        return "An unknown error occurred.";
    default:
        return {};
    }
}
