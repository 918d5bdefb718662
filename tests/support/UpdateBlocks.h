// SPDX-License-Identifier: MIT
// The blocks the keyboard should receive from a firmware update, for the tests against
// the simulated keyboard.
#pragma once

#include "protocol/CommandBlock.h"

#include <cstdint>
#include <vector>

// The blocks a successful update of this image sends, in order: two write-enables, the
// erase, the pages with pages 0 and 1 last, then the refresh of the information fields,
// whose address request carries cachedAddress.
std::vector<CommandBlock> UpdateBlocks(const std::vector<std::uint8_t>& image,
                                       const Address& cachedAddress);
