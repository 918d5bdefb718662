// SPDX-License-Identifier: MIT
// A volume label close to the keyboard's without being it. Connect takes only the
// exact label; a real keyboard that shows its volume a little differently (another
// case, blanks, a label cut short by the filesystem) would simply not be found, and
// its owner is to be told why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// How the label differs from VUZODEVODOZ ("in another case", "with blanks", "cut off
// after 8 characters", joined with "and"), or nullopt when it is the keyboard's label
// itself or nothing like it.
std::optional<std::string> NearMissOf(std::string_view label);
