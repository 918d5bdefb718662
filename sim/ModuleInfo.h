// SPDX-License-Identifier: MIT
// The 256-byte module description the keyboard answers CMD_GET_MODULE_INFO with.
// A firmware image starts with the same layout, which is how the keyboard learns
// the version of a newly written main module.
#pragma once

#include "protocol/CommandBlock.h"
#include "protocol/FirmwareModules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

using Version = std::array<std::uint16_t, 3>;
using ModuleInfoBlock = std::array<std::uint8_t, ReplyOffset::kModuleInfoLength>;

// The tag and its terminator have to end before the version fields.
inline constexpr std::size_t kMaxModuleTagLength =
    ReplyOffset::kModuleVersion - ReplyOffset::kModuleTag - 1;

// The tag the updater expects from the module it asks for with selector: the keyboard
// answers with exactly that. Throws std::invalid_argument for an unknown selector.
constexpr std::string_view ModuleTag(std::uint16_t selector) {
    const auto module = std::ranges::find(kFirmwareModules, selector, &FirmwareModule::selector);
    if (module == kFirmwareModules.end())
        throw std::invalid_argument("no firmware module has this selector");
    return module->expectedTag;
}

// What a sample firmware image carries unless told otherwise.
inline constexpr std::string_view kMainModuleTag = ModuleTag(MODULE_MAIN);

// Throws std::invalid_argument when the tag is longer than kMaxModuleTagLength.
ModuleInfoBlock MakeModuleInfo(std::string_view tag, const Version& version);
// Writes the tag, its terminator and the versions into the start of a block; the
// rest of the block is left as it is.
void WriteModuleHeader(std::span<std::uint8_t> block, std::string_view tag, const Version& version);
// Replaces only the tag (the whole tag field, zero-filled after the tag).
void WriteModuleTag(std::span<std::uint8_t> block, std::string_view tag);

// "major.minor.patch", each part 0-65535. Throws std::invalid_argument.
Version ParseVersion(std::string_view text);
