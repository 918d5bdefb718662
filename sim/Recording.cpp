// SPDX-License-Identifier: MIT
#include "Recording.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace {

// Turns a session record into a list of exchanges, one JSON line at a time. ReadRecording passes
// the first line that is not blank to CheckHeader and the later ones to ExchangeFrom, which uses
// BytesFromHex for blocks and digests. The helpers throw plain descriptions of what is wrong, and
// ReadRecording alone adds the path and line number. One bad line rejects the whole record, so no
// partial list is returned.
constexpr std::string_view kFormat = "kesta-keyboard-record";
constexpr int kVersion = 1;

// Two digits make one byte, high half first: "a5" gives 10 << 4 | 5, which is 165. The exact
// length check has to come first, because the loop reads up to index 2 * N - 1 without looking at
// the size again.
template <std::size_t N> std::array<std::uint8_t, N> BytesFromHex(const std::string& hex) {
    if (hex.size() != 2 * N)
        throw std::invalid_argument("expected " + std::to_string(2 * N) + " hex digits, not " +
                                    std::to_string(hex.size()));
    const auto digit = [](char c) -> std::uint8_t {
        if (c >= '0' && c <= '9')
            return static_cast<std::uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<std::uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<std::uint8_t>(c - 'A' + 10);
        throw std::invalid_argument(std::string("not a hex digit: '") + c + "'");
    };
    std::array<std::uint8_t, N> bytes{};
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<std::uint8_t>(digit(hex[2 * i]) << 4 | digit(hex[2 * i + 1]));
    return bytes;
}

void CheckHeader(const nlohmann::json& header) {
    // A missing format falls back to "" and a missing version to 0. Neither matches, so absent
    // fields are refused like wrong ones. The object test comes first because value() itself
    // throws on anything else.
    if (!header.is_object() || header.value("format", "") != kFormat)
        throw std::invalid_argument("the first line is no kesta-keyboard-record header");
    if (header.value("version", 0) != kVersion)
        throw std::invalid_argument("record version " +
                                    header.value("version", nlohmann::json()).dump() +
                                    ", only version 1 is known");
}

RecordedExchange ExchangeFrom(const nlohmann::json& line) {
    RecordedExchange exchange;
    const std::string op = line.at("op").get<std::string>();
    if (op != "write" && op != "read")
        throw std::invalid_argument("op \"" + op + "\" is neither write nor read");
    exchange.op = op == "write" ? RecordedOp::write : RecordedOp::read;
    exchange.ok = line.at("ok").get<bool>();
    // A null error counts the same as an absent one.
    if (const auto error = line.find("error"); error != line.end() && !error->is_null())
        exchange.error = error->get<std::string>();
    // A block that is present wins: page and sha256 are then not looked at.
    if (const auto block = line.find("block"); block != line.end() && !block->is_null()) {
        exchange.block.emplace();
        exchange.block->bytes = BytesFromHex<kBlockSize>(block->get<std::string>());
    } else if (line.contains("page")) {
        if (exchange.op != RecordedOp::write)
            throw std::invalid_argument("a page recorded for a read");
        exchange.page = line.at("page").get<std::uint16_t>();
        exchange.pageDigest = BytesFromHex<32>(line.at("sha256").get<std::string>());
    } else if (exchange.op == RecordedOp::write || exchange.ok) {
        // A write needs content to compare with and a successful read needs bytes to hand back.
        // Only a failed read may pass with neither block nor page.
        throw std::invalid_argument("no block");
    }
    return exchange;
}

} // namespace

std::vector<RecordedExchange> ReadRecording(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the record " + path.string());
    std::vector<RecordedExchange> exchanges;
    std::string text;
    bool headerSeen = false;
    // The count advances in the loop header, so blank lines and the header line are counted too
    // and messages give the true position in the file.
    for (std::size_t number = 1; std::getline(file, text); ++number) {
        // The file is opened in binary mode, so a line ending may leave a "\r" that must still
        // count as blank.
        if (text.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        try {
            const nlohmann::json line = nlohmann::json::parse(text);
            if (!headerSeen) {
                CheckHeader(line);
                headerSeen = true;
                continue;
            }
            exchanges.push_back(ExchangeFrom(line));
            exchanges.back().line = number;
        } catch (const std::exception& error) {
            // JSON syntax errors, missing keys and the checks above arrive here alike, since their
            // exceptions derive from std::exception.
            throw std::runtime_error(path.string() + ", line " + std::to_string(number) + ": " +
                                     error.what());
        }
    }
    // An empty or blank file ends up here, whereas a header with no exchanges after it gives an
    // empty list.
    if (!headerSeen)
        throw std::runtime_error(path.string() + " holds no record header");
    return exchanges;
}
