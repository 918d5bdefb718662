// SPDX-License-Identifier: MIT
#include "ModuleInfo.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

// Builds module headers and parses the versions they carry. MakeModuleInfo zeroes a full block and
// passes it to WriteModuleHeader, which lets WriteModuleTag fill the tag field and then puts the
// version numbers behind it. Both size checks sit in WriteModuleTag ahead of its first write, so a
// throw leaves the block unchanged, and the version writes rely on them having passed.
void WriteModuleTag(std::span<std::uint8_t> block, std::string_view tag) {
    if (tag.size() > kMaxModuleTagLength)
        throw std::invalid_argument("module tag longer than " +
                                    std::to_string(kMaxModuleTagLength) + " characters");
    if (block.size() < ReplyOffset::kModuleInfoLength)
        throw std::invalid_argument("a module header needs " +
                                    std::to_string(ReplyOffset::kModuleInfoLength) + " bytes");
    const auto tagField = block.subspan(ReplyOffset::kModuleTag,
                                        ReplyOffset::kModuleVersion - ReplyOffset::kModuleTag);
    // Clearing the whole field removes the tail of a longer old tag and supplies the terminator.
    std::ranges::fill(tagField, std::uint8_t{0});
    std::ranges::copy(tag, tagField.begin());
}

void WriteModuleHeader(std::span<std::uint8_t> block, std::string_view tag,
                       const Version& version) {
    WriteModuleTag(block, tag);
    for (std::size_t i = 0; i < version.size(); ++i)
        PutU16LE(block, ReplyOffset::kModuleVersion + sizeof(std::uint16_t) * i, version[i]);
}

ModuleInfoBlock MakeModuleInfo(std::string_view tag, const Version& version) {
    ModuleInfoBlock info{};
    WriteModuleHeader(info, tag, version);
    return info;
}

Version ParseVersion(std::string_view text) {
    const std::invalid_argument bad("bad version '" + std::string(text) +
                                    "', expected major.minor.patch");
    Version version{};
    std::string_view rest = text;
    for (std::size_t i = 0; i < version.size(); ++i) {
        const bool last = i + 1 == version.size();
        const auto dot = rest.find('.');
        if (!last && dot == std::string_view::npos)
            throw bad;
        const std::string_view part = last ? rest : rest.substr(0, dot);
        const char* const partEnd = part.data() + part.size();
        const auto [next, error] = std::from_chars(part.data(), partEnd, version[i]);
        // A part of 65536 fails through error, while "2a" parses as 2 and fails because next stops
        // short of partEnd.
        if (part.empty() || error != std::errc{} || next != partEnd)
            throw bad;
        if (!last)
            rest.remove_prefix(dot + 1);
    }
    return version;
}
