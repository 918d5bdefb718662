// SPDX-License-Identifier: MIT
// The address change: the entry checked, write mode, CMD_SET_ADDRESS and the refresh,
// against the simulator's keyboard model. The entry is what the input box hands
// over: the text's 8-bit (UTF-8) bytes.
#include "ChangeRun.h"
#include "OperationsTest.h"
#include "core/Changes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// CMD_SET_ADDRESS laid out by hand: code 2, the five bytes, zeros.
CommandBlock SetAddressBlock(std::string_view bytes) {
    CommandBlock block{};
    block.bytes[0] = CMD_SET_ADDRESS;
    std::copy(bytes.begin(), bytes.end(), block.bytes.begin() + 2);
    return block;
}

const std::string kLengthBox = "[Error] Required address length: 5 characters!";
const std::string kWriteModeFailure = "ERROR! Can't switch to write mode!";
const std::string kAddressFailure = "ERROR! Address not changed!";

// The refresh after a change asks with the address read before it; the keyboard
// then reports the new one.
ChangeRow Accepted(const char* name, const std::string& bytes) {
    return {name,
            bytes,
            {},
            {},
            {"Address succesfully changed to " + bytes + "!"},
            Blocks({{WriteEnableBlock(), SetAddressBlock(bytes)}, RefreshBlocks(kKeyboardAddress)}),
            bytes};
}

ChangeRow Refused(const char* name, const std::string& entry) {
    return {name, entry, {}, {}, {kLengthBox}, {}, "", ChangeOutcome::refused};
}

std::vector<ChangeRow> AddressRows() {
    return {
        Accepted("FiveLetters", "ABCDE"),
        Refused("FourLetters", "ABCD"),
        Refused("SixLetters", "ABCDEF"),
        Accepted("LowerCaseAndBlankAsTyped", "ab de"),
        // "abc\u00e9": four characters, five bytes.
        Accepted("NonAsciiCountsItsBytes", "abc\xC3\xA9"),
        // "abcd\u00e9": five characters, six bytes.
        Refused("FiveCharactersSixBytes", "abcd\xC3\xA9"),
        Refused("HundredKilobytes", std::string(100 * 1024, 'A')),
        Accepted("ControlCharactersSentAsTyped", "\x01\t\x1b\x7f\x02"),
        // Each character outside ASCII counts with the bytes of its UTF-8 form:
        // "\u00ff\u0080\x01".
        Accepted("BinaryLikeCharactersCountTheirBytes", "\xC3\xBF\xC2\x80\x01"),
        // "a\U0001F600".
        Accepted("CharacterBeyondSixteenBitsCountsFourBytes", "a\xF0\x9F\x98\x80"),
        {"WriteEnableFailsBoxThenLog",
         "ABCDE",
         {CMD_WRITE_ENABLE},
         {},
         {"[Error!] " + kWriteModeFailure, kWriteModeFailure},
         {WriteEnableBlock()},
         "",
         ChangeOutcome::writeModeFailed},
        {"SetAddressFailsLogThenBox",
         "ABCDE",
         {CMD_SET_ADDRESS},
         {},
         {kAddressFailure, "[Error!] " + kAddressFailure},
         {WriteEnableBlock(), SetAddressBlock("ABCDE")},
         "",
         ChangeOutcome::changeFailed},
        {"RefreshLinesFollowTheSuccessLine",
         "ABCDE",
         {},
         {CMD_GET_MODULE_INFO},
         {"Address succesfully changed to ABCDE!", "ERROR! Reading main module version failed!",
          "ERROR! Reading bootloader module version failed!",
          "ERROR! Reading update module version failed!"},
         Blocks({{WriteEnableBlock(), SetAddressBlock("ABCDE")}, RefreshBlocks(kKeyboardAddress)}),
         "ABCDE"},
    };
}

class ChangeAddressRows : public testing::TestWithParam<ChangeRow> {};

TEST_P(ChangeAddressRows, ShowsLogsAndSendsInOrder) {
    ExpectRow({ChangeAddress, InfoField::address}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Entries, ChangeAddressRows, testing::ValuesIn(AddressRows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AddressEntry, FiveBytesAreTheAddressAsTheyAre) {
    EXPECT_EQ(AddressFromEntry("ab de"), (Address{'a', 'b', ' ', 'd', 'e'}));
    EXPECT_EQ(AddressFromEntry(std::string("AB\0DE", 5)), (Address{'A', 'B', 0, 'D', 'E'}));
    EXPECT_EQ(AddressFromEntry("ABCD"), std::nullopt);
    EXPECT_EQ(AddressFromEntry("ABCDEF"), std::nullopt);
    EXPECT_EQ(AddressFromEntry(""), std::nullopt);
}

// The box starts from all five cached bytes; it shows them up to the first zero byte.
TEST(AddressEntry, TheBoxStartsFromTheFiveCachedBytes) {
    g_address = kKeyboardAddress;
    EXPECT_EQ(AddressEntryFromCache(), "KBD01");
    g_address = {};
    EXPECT_EQ(AddressEntryFromCache(), std::string(5, '\0'));
    g_address = {'A', 'B', 0, 'D', 'E'};
    EXPECT_EQ(AddressEntryFromCache(), std::string("AB\0DE", 5));
}

} // namespace
