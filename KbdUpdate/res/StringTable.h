// SPDX-License-Identifier: MIT
// The program's string table.
#pragma once

#include <string>

// The string with this IDS_... id, or "" for an id that has none.
std::string LoadResourceString(int id);
