// SPDX-License-Identifier: MIT
// The simulator's command line: "--name value" options and positional arguments.
#pragma once

#include "KeyboardModel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class Arguments {
public:
    // Accepts only the option names in known (without the leading "--"). Throws
    // std::invalid_argument on an unknown option or one without a value.
    Arguments(std::span<char* const> args, std::span<const std::string_view> known);

    std::optional<std::string> Find(std::string_view name) const;
    // Throws std::invalid_argument when the option is missing.
    std::string Require(std::string_view name) const;
    const std::vector<std::string>& Positional() const { return m_positional; }

private:
    std::map<std::string, std::string, std::less<>> m_options;
    std::vector<std::string> m_positional;
};

// A whole decimal number. Throws std::invalid_argument naming what.
std::uint64_t ParseNumber(std::string_view text, std::string_view what);

// The state options: --address (5 characters), --capacity (units of 10 mAh),
// --main-version, --bootloader-version, --update-version; defaults where absent.
KeyboardSettings SettingsFrom(const Arguments& arguments);
inline constexpr std::string_view kSettingOptions[] = {"address", "capacity", "main-version",
                                                       "bootloader-version", "update-version"};
