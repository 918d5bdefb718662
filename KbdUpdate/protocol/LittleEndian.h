// SPDX-License-Identifier: MIT
// Numbers in the mailbox blocks (and in the simulator's records) are little-endian.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>

// Moves unsigned integers to and from byte spans, lowest byte first, whatever the host's byte
// order: 0x1234 at offset 2 puts 0x34 in byte 2 and 0x12 in byte 3. Callers must leave
// sizeof(Integer) bytes after the offset, as indexing is unchecked.
template <std::unsigned_integral Integer>
void PutLE(std::span<std::uint8_t> bytes, std::size_t offset, Integer value) {
    for (std::size_t i = 0; i < sizeof(Integer); ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::unsigned_integral Integer>
Integer GetLE(std::span<const std::uint8_t> bytes, std::size_t offset) {
    Integer value = 0;
    // The byte is widened to Integer before the shift, so 64-bit values keep their upper bytes.
    for (std::size_t i = 0; i < sizeof(Integer); ++i)
        value |= static_cast<Integer>(Integer{bytes[offset + i]} << (8 * i));
    return value;
}

inline void PutU16LE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
    PutLE(bytes, offset, value);
}

inline std::uint16_t GetU16LE(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return GetLE<std::uint16_t>(bytes, offset);
}
