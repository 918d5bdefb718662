// SPDX-License-Identifier: MIT
// The battery capacity change: the entry checked, write mode,
// CMD_SET_BATTERY_CAPACITY and the refresh, against the simulator's keyboard model.
// The entry is what the input box hands over: the text's 8-bit (UTF-8) bytes.
#include "ChangeRun.h"
#include "OperationsTest.h"
#include "core/CapacityConversion.h"
#include "core/Changes.h"

#include <gtest/gtest.h>

namespace {

// CMD_SET_BATTERY_CAPACITY laid out by hand: code 4, the byte, zeros.
CommandBlock SetCapacityBlock(std::uint8_t units) {
    CommandBlock block{};
    block.bytes[0] = CMD_SET_BATTERY_CAPACITY;
    block.bytes[2] = units;
    return block;
}

const std::string kRangeBox = "[Error] Required values: 10 - 2550";
const std::string kWriteModeFailure = "ERROR! Can't switch to write mode!";
const std::string kCapacityFailure = "ERROR! Battery capacity not changed!";

// The success line quotes the entry as given; the field shows what the keyboard
// reports after the refresh.
ChangeRow Accepted(const char* name, const std::string& entry, std::uint8_t units) {
    return {
        name,
        entry,
        {},
        {},
        {"Battery capacity succesfully changed to " + entry + "!"},
        Blocks({{WriteEnableBlock(), SetCapacityBlock(units)}, RefreshBlocks(kKeyboardAddress)}),
        std::to_string(units * 10)};
}

ChangeRow Refused(const char* name, const std::string& entry) {
    return {name, entry, {}, {}, {kRangeBox}, {}, "", ChangeOutcome::refused};
}

std::vector<ChangeRow> CapacityRows() {
    // Text of 100 KB behind a number: the number counts, and the success line quotes
    // the entry whole. (The window's field holds 32,767 characters of it; the window
    // test in tests/ui checks that the line quotes what the field held.)
    static const std::string kLongText = "1200" + std::string(100 * 1024, 'x');
    return {
        Accepted("Lowest", "10", 1),
        Accepted("Highest", "2550", 255),
        Refused("BelowRange", "9"),
        Refused("AboveRange", "2551"),
        Accepted("RemainderDropped", "15", 1),
        Accepted("BlanksSignAndUnitQuotedWhole", "  +1200mAh", 120),
        Refused("Hexadecimal", "0x100"),
        Refused("Empty", ""),
        Refused("Word", "capacity"),
        Refused("Negative", "-5"),
        Refused("TooLargeFor32Bits", "99999999999"),
        // 2^32 + 2550: a conversion that wrapped would land inside the range.
        Refused("WouldWrapIntoRange", "4294969846"),
        Accepted("HundredKilobytesAfterTheNumber", kLongText, 120),
        Refused("HundredKilobytesOfDigits", std::string(100 * 1024, '9')),
        Accepted("ControlCharacterBlanksBeforeTheNumber", "\t\v\f 1200", 120),
        Refused("OtherControlCharacterBeforeTheNumber", "\x01"
                                                        "1200"),
        // U+00A0 before the number.
        Refused("NoBreakSpaceBeforeTheNumber", "\xC2\xA0"
                                               "1200"),
        // U+FF11 U+FF12 U+FF10 U+FF10.
        Refused("FullWidthDigits", "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x90"),
        // U+0661 U+0662 U+0660 U+0660.
        Refused("ArabicIndicDigits", "\xD9\xA1\xD9\xA2\xD9\xA0\xD9\xA0"),
        {"WriteEnableFailsBoxThenLog",
         "1000",
         {CMD_WRITE_ENABLE},
         {},
         {"[Error!] " + kWriteModeFailure, kWriteModeFailure},
         {WriteEnableBlock()},
         "",
         ChangeOutcome::writeModeFailed},
        {"SetCapacityFailsBoxThenLog",
         "1000",
         {CMD_SET_BATTERY_CAPACITY},
         {},
         {"[Error!] " + kCapacityFailure, kCapacityFailure},
         {WriteEnableBlock(), SetCapacityBlock(100)},
         "",
         ChangeOutcome::changeFailed},
        {"RefreshLinesComeBeforeTheSuccessLine",
         "1000",
         {},
         {CMD_GET_MODULE_INFO},
         {"ERROR! Reading main module version failed!",
          "ERROR! Reading bootloader module version failed!",
          "ERROR! Reading update module version failed!",
          "Battery capacity succesfully changed to 1000!"},
         Blocks({{WriteEnableBlock(), SetCapacityBlock(100)}, RefreshBlocks(kKeyboardAddress)}),
         "1000"},
    };
}

class ChangeBatteryRows : public testing::TestWithParam<ChangeRow> {};

TEST_P(ChangeBatteryRows, ShowsLogsAndSendsInOrder) {
    ExpectRow({ChangeBatteryCapacity, InfoField::batteryCapacity}, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Entries, ChangeBatteryRows, testing::ValuesIn(CapacityRows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CapacityEntry, TheLeadingNumberInUnitsOfTenMilliampereHours) {
    EXPECT_EQ(CapacityUnitsFromEntry("10"), 1);
    EXPECT_EQ(CapacityUnitsFromEntry("2559"), std::nullopt);
    EXPECT_EQ(CapacityUnitsFromEntry("2550"), 255);
    EXPECT_EQ(CapacityUnitsFromEntry("1209 mAh"), 120);
    EXPECT_EQ(CapacityUnitsFromEntry("9"), std::nullopt);
    EXPECT_EQ(CapacityUnitsFromEntry("4294969846"), std::nullopt);
}

// The box starts from the cached capacity in mAh.
TEST(CapacityEntry, TheBoxStartsFromTheCachedCapacity) {
    g_batteryCapacity = kKeyboardCapacityUnits;
    EXPECT_EQ(CapacityEntryFromCache(), "1200");
    g_batteryCapacity = 0;
    EXPECT_EQ(CapacityEntryFromCache(), "0");
    g_batteryCapacity = 255;
    EXPECT_EQ(CapacityEntryFromCache(), "2550");
}

} // namespace
