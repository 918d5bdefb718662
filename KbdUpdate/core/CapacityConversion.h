// SPDX-License-Identifier: MIT
// Turns the text entered for the battery capacity into a number.
#pragma once

#include <cstdint>
#include <string_view>

// Reads a decimal number the way the C library's decimal conversion does: leading
// white space (blank, tab, line feed, vertical tab, form feed, carriage return) is
// skipped, one '+' or '-' is taken, then digits up to the first non-digit; the rest
// is ignored. Text without a digit there gives 0. A magnitude beyond 32 bits gives
// INT32_MAX or INT32_MIN instead of wrapping, whatever width long has.
std::int32_t ParseLeadingInt32(std::string_view text);
