// SPDX-License-Identifier: MIT
#include "res/StringTable.h"

#include "res/resource.h"

std::string LoadResourceString(int id) {
    switch (id) {
    case IDS_ABOUTBOX:
        return "&About KestaKeyboardUpdate...";
    default:
        return {};
    }
}
