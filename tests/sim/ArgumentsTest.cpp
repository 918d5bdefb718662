// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

// Arguments wants argv-style mutable strings.
class Argv {
public:
    // The strings of an initializer_list are const, so they are copied into m_storage first and
    // the pointers are taken to those copies. m_storage must not change afterwards, or the
    // pointers would dangle.
    Argv(std::initializer_list<std::string> arguments) : m_storage(arguments) {
        for (std::string& argument : m_storage)
            m_pointers.push_back(argument.data());
    }
    // The span views m_pointers, so it is valid only while this Argv lives.
    std::span<char* const> Span() const { return m_pointers; }

private:
    std::vector<std::string> m_storage;
    std::vector<char*> m_pointers;
};

KeyboardSettings Settings(std::initializer_list<std::string> arguments) {
    // A named local keeps the strings alive until SettingsFrom has returned.
    const Argv argv(arguments);
    return SettingsFrom(Arguments(argv.Span(), kSettingOptions));
}

} // namespace

TEST(ParseVersion, AcceptsOnlyThreeNumbers) {
    EXPECT_EQ(ParseVersion("1.0.12"), (Version{1, 0, 12}));
    EXPECT_EQ(ParseVersion("65535.0.7"), (Version{65535, 0, 7}));
    // 65535 passes above and 65536 fails here, so each number is limited to 16 bits. The other
    // texts have too few or too many parts, an empty part, or a character that is not a digit.
    for (const char* bad : {"", "1", "1.2", "1.2.3.4", "1..3", "1.2.", "a.b.c", "1.2.65536",
                            "-1.2.3", "1.2.3 ", ".1.2"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseVersion(bad), std::invalid_argument);
    }
}

TEST(SettingsFrom, TakesTheGivenStateAndDefaultsTheRest) {
    const KeyboardSettings given =
        Settings({"--address", "QX777", "--capacity", "255", "--bootloader-version", "9.8.7"});
    EXPECT_EQ(given.address, (Address{'Q', 'X', '7', '7', '7'}));
    EXPECT_EQ(given.capacityUnits, 255);
    EXPECT_EQ(given.bootloaderVersion, (Version{9, 8, 7}));
    // Neither this version nor the update version was given, so both are defaults.
    EXPECT_EQ(given.mainVersion, (Version{1, 0, 12}));
    EXPECT_EQ(given.updateVersion, (Version{1, 1, 0}));

    const KeyboardSettings defaults = Settings({});
    EXPECT_EQ(defaults.address, (Address{'K', 'B', '0', '0', '1'}));
    EXPECT_EQ(defaults.capacityUnits, 120);
}

TEST(SettingsFrom, RejectsBadValuesAndOptions) {
    // Addresses of four and six characters miss the required five, 256 is one above the largest
    // capacity, and the last case names an option without its value.
    const std::initializer_list<std::string> cases[] = {
        {"--address", "KB01"}, {"--address", "KB0001"}, {"--capacity", "256"},
        {"--capacity", "12 "}, {"--main-version", "2"}, {"--colour", "red"},
        {"--update-version"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(*arguments.begin());
        EXPECT_THROW(Settings(arguments), std::invalid_argument);
    }
}
