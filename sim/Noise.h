// SPDX-License-Identifier: MIT
// Repeatable pseudo-random bytes (xorshift32) for garbage replies and the filler of
// sample firmware images: the same seed always gives the same bytes.
#pragma once

#include <cstdint>
#include <span>

class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x2545F491) : m_state(seed != 0 ? seed : 1) {}

    void Fill(std::span<std::uint8_t> bytes) {
        for (std::uint8_t& byte : bytes) {
            m_state ^= m_state << 13;
            m_state ^= m_state >> 17;
            m_state ^= m_state << 5;
            byte = static_cast<std::uint8_t>(m_state);
        }
    }

private:
    std::uint32_t m_state;
};
