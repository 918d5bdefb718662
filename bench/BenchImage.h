// SPDX-License-Identifier: MIT
// The firmware image both flash benchmarks write, and the file it goes into.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// The largest image the keyboard takes (65,535 pages), a sample firmware whose first
// page carries the main module's header: the refresh after the writing reads a
// version from it, and the command-line tool ends with success.
std::vector<std::uint8_t> BenchImage();

// Writes bytes to path, replacing what was there. Throws std::runtime_error.
void WriteBenchFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
