/*
 * Runs the address change through a table of entries, each with the messages, blocks and field
 * text it must lead to. AddressRows builds the table, using Accepted and Refused for the plain
 * outcomes and spelled-out rows for cancelling and device failures. The parameterised test hands
 * each row to ExpectRow, which drives the real handler against the scripted keyboard. The rule
 * under test is that an entry must come to exactly five bytes once encoded, whatever its number of
 * characters.
 */
#include "ChangeHandlerRun.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// CMD_SET_ADDRESS laid out by hand: code 2, the five bytes, zeros.
CommandBlock SetAddressBlock(std::string_view bytes) {
    CommandBlock block{};
    block.bytes[0] = CMD_SET_ADDRESS;
    // The value starts at offset 2, where ScriptedKeyboard::Take picks it up. The length is not
    // checked here, so callers pass exactly five bytes.
    std::copy(bytes.begin(), bytes.end(), block.bytes.begin() + 2);
    return block;
}

const std::string kLengthBox = "[Error] Required address length: 5 characters!";
const std::string kWriteModeFailure = "ERROR! Can't switch to write mode!";
const std::string kAddressFailure = "ERROR! Address not changed!";

// The refresh after a change asks with the address read before it; the keyboard
// then reports the new one.
ChangeRow Accepted(const char* name, const QString& entry, std::string_view bytes) {
    return {name,
            entry,
            {},
            {},
            {"Address succesfully changed to " + std::string(bytes) + "!"},
            Blocks({{WriteEnableBlock(), SetAddressBlock(bytes)}, RefreshBlocks(kKeyboardAddress)}),
            entry};
}

// The length is judged before anything is sent, so no block is expected, not even the
// write-enable, and the field stays empty as at the start.
ChangeRow Refused(const char* name, const QString& entry) {
    return {name, entry, {}, {}, {kLengthBox}, {}, ""};
}

std::vector<ChangeRow> AddressRows() {
    return {
        Accepted("FiveLetters", QStringLiteral("ABCDE"), "ABCDE"),
        Refused("FourLetters", QStringLiteral("ABCD")),
        Refused("SixLetters", QStringLiteral("ABCDEF")),
        Accepted("LowerCaseAndBlankAsTyped", QStringLiteral("ab de"), "ab de"),
        Accepted("NonAsciiCountsItsBytes", QStringLiteral("abc\u00e9"), "abc\xC3\xA9"),
        Refused("FiveCharactersSixBytes", QStringLiteral("abcd\u00e9")),
        Refused("HundredKilobytes", QString(100 * 1024, QLatin1Char('A'))),
        Accepted("ControlCharactersSentAsTyped", QStringLiteral("\x01\t\x1b\x7f\x02"),
                 "\x01\t\x1b\x7f\x02"),
        // Each character outside ASCII counts with the bytes of its UTF-8 form.
        Accepted("BinaryLikeCharactersCountTheirBytes", QStringLiteral("\u00ff\u0080\x01"),
                 "\xC3\xBF\xC2\x80\x01"),
        Accepted("CharacterBeyondSixteenBitsCountsFourBytes", QStringLiteral("a\U0001F600"),
                 "a\xF0\x9F\x98\x80"),
        {"Cancelled", std::nullopt, {}, {}, {}, {}, ""},
        {"WriteEnableFailsBoxThenLog",
         QStringLiteral("ABCDE"),
         {CMD_WRITE_ENABLE},
         {},
         {"[Error!] " + kWriteModeFailure, kWriteModeFailure},
         {WriteEnableBlock()},
         ""},
        {"SetAddressFailsLogThenBox",
         QStringLiteral("ABCDE"),
         {CMD_SET_ADDRESS},
         {},
         {kAddressFailure, "[Error!] " + kAddressFailure},
         {WriteEnableBlock(), SetAddressBlock("ABCDE")},
         ""},
        {"RefreshLinesFollowTheSuccessLine",
         QStringLiteral("ABCDE"),
         {},
         {CMD_GET_MODULE_INFO},
         {"Address succesfully changed to ABCDE!", "ERROR! Reading main module version failed!",
          "ERROR! Reading bootloader module version failed!",
          "ERROR! Reading update module version failed!"},
         Blocks({{WriteEnableBlock(), SetAddressBlock("ABCDE")}, RefreshBlocks(kKeyboardAddress)}),
         "ABCDE"},
    };
}

class ChangeAddress : public testing::TestWithParam<ChangeRow> {};

TEST_P(ChangeAddress, ShowsLogsAndSendsInOrder) {
    ExpectRow({&CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress, IDC_ADDRESS,
               "Address (5 characters):", "KBD01"},
              GetParam());
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold no
// blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(Entries, ChangeAddress, testing::ValuesIn(AddressRows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
