// SPDX-License-Identifier: MIT
// A session record as kesta-keyboard --record writes it (JSON Lines: a header, then
// one line per block exchanged), read back for the simulator to replay.
#pragma once

#include "protocol/CommandBlock.h"
#include "protocol/Sha256.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class RecordedOp { write, read };

struct RecordedExchange {
    RecordedOp op = RecordedOp::write;
    bool ok = true;
    std::optional<std::string> error; // the system's words for a failure
    // The whole block; absent for a failed read and for a page given by its digest.
    std::optional<CommandBlock> block;
    // A CMD_WRITE_PAGE block recorded without its data: its number and data's digest.
    std::optional<std::uint16_t> page;
    std::optional<Sha256Digest> pageDigest;
    std::size_t line = 0; // in the file, from 1
};

// Throws std::runtime_error naming the file and line when the record is not one: a
// header of another format or version, a line that is no JSON object of the record's
// shape, a block that is not 1024 hex digits.
std::vector<RecordedExchange> ReadRecording(const std::filesystem::path& path);
