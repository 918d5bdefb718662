// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

// Splits the command line into named options and positional arguments, then turns the options into
// keyboard settings. The constructor does all the splitting and rejects unknown names, so later
// lookups work on stored strings by name without the dashes. SettingsFrom starts from the defaults
// and overwrites only what Find returns, checking values on the way.
Arguments::Arguments(std::span<char* const> args, std::span<const std::string_view> known) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view argument = args[i];
        if (!argument.starts_with("--")) {
            m_positional.emplace_back(argument);
            continue;
        }
        const std::string_view name = argument.substr(2);
        if (std::ranges::find(known, name) == known.end())
            throw std::invalid_argument("unknown option " + std::string(argument));
        if (i + 1 == args.size())
            throw std::invalid_argument("option " + std::string(argument) + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--address
        // --capacity" stores "--capacity" as the address. A repeated option keeps its last value.
        m_options.insert_or_assign(std::string(name), std::string(args[++i]));
    }
}

std::optional<std::string> Arguments::Find(std::string_view name) const {
    const auto found = m_options.find(name);
    if (found == m_options.end())
        return std::nullopt;
    return found->second;
}

std::string Arguments::Require(std::string_view name) const {
    if (auto value = Find(name))
        return *value;
    throw std::invalid_argument("option --" + std::string(name) + " is required");
}

std::uint64_t ParseNumber(std::string_view text, std::string_view what) {
    std::uint64_t number = 0;
    const char* const end = text.data() + text.size();
    const auto [next, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first non-digit, so "12x" leaves next short of end and is refused. A
    // sign or a number beyond 64 bits sets error.
    if (text.empty() || error != std::errc{} || next != end)
        throw std::invalid_argument("bad " + std::string(what) + " '" + std::string(text) + "'");
    return number;
}

KeyboardSettings SettingsFrom(const Arguments& arguments) {
    KeyboardSettings settings;
    if (const auto address = arguments.Find("address")) {
        // The copy below fills a fixed-size array, so a longer text would run past its end.
        if (address->size() != kAddressLength)
            throw std::invalid_argument("the address must be " + std::to_string(kAddressLength) +
                                        " characters");
        std::ranges::copy(*address, settings.address.begin());
    }
    if (const auto capacity = arguments.Find("capacity")) {
        const std::uint64_t units = ParseNumber(*capacity, "capacity");
        // Compared before narrowing, since 256 would otherwise become 0.
        if (units > std::numeric_limits<std::uint8_t>::max())
            throw std::invalid_argument("the capacity is one byte (0-255, units of 10 mAh)");
        settings.capacityUnits = static_cast<std::uint8_t>(units);
    }
    const std::pair<std::string_view, Version*> versions[] = {
        {"main-version", &settings.mainVersion},
        {"bootloader-version", &settings.bootloaderVersion},
        {"update-version", &settings.updateVersion}};
    for (const auto& [name, version] : versions)
        if (const auto text = arguments.Find(name))
            *version = ParseVersion(*text);
    return settings;
}
