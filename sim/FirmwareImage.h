// SPDX-License-Identifier: MIT
// Sample firmware images for trying out an update: a first page laid out like a
// module-info reply (tag at byte 64, versions at 76/78/80), then filler bytes that
// depend only on their position, so the same arguments always give the same file.
#pragma once

#include "ModuleInfo.h"

#include <cstdint>
#include <string_view>
#include <vector>

// Throws std::invalid_argument when size is below one page (the header would not
// fit) or the tag is too long.
std::vector<std::uint8_t> MakeFirmwareImage(std::size_t size, const Version& version,
                                            std::string_view tag = kMainModuleTag);
