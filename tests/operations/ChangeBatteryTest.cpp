/*
 * Runs the capacity change through a table of entries, each with its expected messages, blocks and
 * field text. CapacityRows mixes rows from Accepted and Refused with written-out rows for
 * cancelling and failures, and ExpectRow plays each one against the scripted keyboard. The entries
 * probe how text becomes a number: what may stand before and after the digits, which digits count,
 * and how values beyond the range or beyond 32 bits are turned away.
 */
#include "ChangeHandlerRun.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <optional>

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

// The success line quotes the entry as the field held it (by default as typed); the
// field shows what the keyboard reports after the refresh.
ChangeRow Accepted(const char* name, const std::string& entry, std::uint8_t units,
                   std::optional<std::string> fieldHeld = std::nullopt) {
    // The field's text is worked out from the units, not from the entry, because the refresh reads
    // the value back. For "15" the keyboard gets 1 unit and the field shows "10", while the
    // success line still quotes 15.
    return {
        name,
        QString::fromStdString(entry),
        {},
        {},
        {"Battery capacity succesfully changed to " + fieldHeld.value_or(entry) + "!"},
        Blocks({{WriteEnableBlock(), SetCapacityBlock(units)}, RefreshBlocks(kKeyboardAddress)}),
        QString::number(units * 10)};
}

// A refused entry gives just the range box: nothing is logged or sent, and the result field stays
// empty.
ChangeRow Refused(const char* name, const QString& entry) {
    return {name, entry, {}, {}, {kRangeBox}, {}, ""};
}

// Leading ASCII white space, a plus sign and trailing text are accepted: "  +1200mAh" gives 1200 /
// 10 = 120 units. Digits from other scripts, a no-break space or another control character in
// front are refused. Both write failures show the box before the log line, and the success line
// follows the refresh's own lines; the address change differs in its set failure and its success
// line.
std::vector<ChangeRow> CapacityRows() {
    // Text of 100 KB behind a number. The field takes 32,767 characters, like the
    // platform's edit fields by default; the number counts, and the success line quotes
    // what the field held.
    static const std::string kLongText = "1200" + std::string(100 * 1024, 'x');
    // The number takes the first 4 of 102,404 characters, so cutting at the limit leaves it whole
    // and shortens only the quoted text. The row of nines is still far above 2550 after the same
    // cut.
    constexpr std::size_t kFieldLimit = 32767;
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
        Accepted("HundredKilobytesAfterTheNumber", kLongText, 120,
                 kLongText.substr(0, kFieldLimit)),
        Refused("HundredKilobytesOfDigits", QString(100 * 1024, QLatin1Char('9'))),
        Accepted("ControlCharacterBlanksBeforeTheNumber", "\t\v\f 1200", 120),
        Refused("OtherControlCharacterBeforeTheNumber", QStringLiteral("\x01") + "1200"),
        Refused("NoBreakSpaceBeforeTheNumber", QStringLiteral("\u00a01200")),
        Refused("FullWidthDigits", QStringLiteral("\uff11\uff12\uff10\uff10")),
        Refused("ArabicIndicDigits", QStringLiteral("\u0661\u0662\u0660\u0660")),
        {"Cancelled", std::nullopt, {}, {}, {}, {}, ""},
        {"WriteEnableFailsBoxThenLog",
         QStringLiteral("1000"),
         {CMD_WRITE_ENABLE},
         {},
         {"[Error!] " + kWriteModeFailure, kWriteModeFailure},
         {WriteEnableBlock()},
         ""},
        {"SetCapacityFailsBoxThenLog",
         QStringLiteral("1000"),
         {CMD_SET_BATTERY_CAPACITY},
         {},
         {"[Error!] " + kCapacityFailure, kCapacityFailure},
         {WriteEnableBlock(), SetCapacityBlock(100)},
         ""},
        {"RefreshLinesComeBeforeTheSuccessLine",
         QStringLiteral("1000"),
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

class ChangeBattery : public testing::TestWithParam<ChangeRow> {};

// The initial value "1200" is the cached 120 units times 10.
TEST_P(ChangeBattery, ShowsLogsAndSendsInOrder) {
    ExpectRow({&CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery, IDC_BATTERY,
               "Capacity (10 - 2550) [mAh]:", "1200"},
              GetParam());
}

INSTANTIATE_TEST_SUITE_P(Entries, ChangeBattery, testing::ValuesIn(CapacityRows()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
