// SPDX-License-Identifier: MIT
// The local time in front of every line of the activity log.
#pragma once

#include <ctime>
#include <string>

// "HH:MM:SS: " in local time; "" if formatting yields nothing. Throws
// std::invalid_argument when the local time cannot be determined.
std::string FormatLogStamp(std::time_t now);
