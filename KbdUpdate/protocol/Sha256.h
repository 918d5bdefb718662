// SPDX-License-Identifier: MIT
// SHA-256 (FIPS 180-4) of a byte string. A session record names each firmware page by
// this digest instead of carrying its 256 bytes, and the simulated keyboard checks a
// replayed page against it; both sides build on this one definition.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(std::span<const std::uint8_t> bytes);

// Lowercase hexadecimal, two digits a byte.
std::string HexText(std::span<const std::uint8_t> bytes);
