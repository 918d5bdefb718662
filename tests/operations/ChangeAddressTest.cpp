#include "ChangeHandlerRun.h"
#include "DeviceInfo.h"
#include "MainWindowProbe.h"
#include "ModalBox.h"
#include "ScriptedKeyboard.h"
#include "resource.h"

#include <QLineEdit>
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
// The refresh after a change asks with the address read before it.
const std::vector<CommandBlock> kRefresh = RefreshBlocks(kKeyboardAddress);

std::vector<ChangeRow> AddressRows() {
    return {
        {"FiveLetters",
         QStringLiteral("ABCDE"),
         {},
         {},
         {"Address succesfully changed to ABCDE!"},
         Blocks({{WriteEnableBlock()}, {SetAddressBlock("ABCDE")}, kRefresh})},
        {"FourLetters", QStringLiteral("ABCD"), {}, {}, {kLengthBox}, {}},
        {"SixLetters", QStringLiteral("ABCDEF"), {}, {}, {kLengthBox}, {}},
        {"LowerCaseAndBlankAsTyped",
         QStringLiteral("ab de"),
         {},
         {},
         {"Address succesfully changed to ab de!"},
         Blocks({{WriteEnableBlock()}, {SetAddressBlock("ab de")}, kRefresh})},
        {"NonAsciiCountsItsBytes",
         QStringLiteral("abc\u00e9"),
         {},
         {},
         {"Address succesfully changed to abc\xC3\xA9!"},
         Blocks({{WriteEnableBlock()}, {SetAddressBlock("abc\xC3\xA9")}, kRefresh})},
        {"FiveCharactersSixBytes", QStringLiteral("abcd\u00e9"), {}, {}, {kLengthBox}, {}},
        {"Cancelled", std::nullopt, {}, {}, {}, {}},
        {"WriteEnableFailsBoxThenLog",
         QStringLiteral("ABCDE"),
         {CMD_WRITE_ENABLE},
         {},
         {"[Error!] " + kWriteModeFailure, kWriteModeFailure},
         {WriteEnableBlock()}},
        {"SetAddressFailsLogThenBox",
         QStringLiteral("ABCDE"),
         {CMD_SET_ADDRESS},
         {},
         {kAddressFailure, "[Error!] " + kAddressFailure},
         {WriteEnableBlock(), SetAddressBlock("ABCDE")}},
        {"RefreshLinesFollowTheSuccessLine",
         QStringLiteral("ABCDE"),
         {},
         {CMD_GET_MODULE_INFO},
         {"Address succesfully changed to ABCDE!", "ERROR! Reading main module version failed!",
          "ERROR! Reading bootloader module version failed!",
          "ERROR! Reading update module version failed!"},
         Blocks({{WriteEnableBlock()}, {SetAddressBlock("ABCDE")}, kRefresh})},
    };
}

class ChangeAddress : public testing::TestWithParam<ChangeRow> {};

TEST_P(ChangeAddress, ShowsLogsAndSendsInOrder) {
    const ChangeRun run = RunChange(&CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress, GetParam());

    EXPECT_EQ(run.prompt, "Address (5 characters):");
    EXPECT_EQ(run.initialValue, "KBD01");
    EXPECT_EQ(run.seen, GetParam().seen);
    EXPECT_EQ(run.sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Entries, ChangeAddress, testing::ValuesIn(AddressRows()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeAddressEffect, TheFieldShowsWhatTheKeyboardReportsAfterwards) {
    g_address = kKeyboardAddress;
    CKestaKeyboardUpdateDlg dlg;
    ScriptedKeyboard keyboard;
    ModalBoxes boxes;
    boxes.Answer([](QWidget& box) {
        box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"))->setText(QStringLiteral("NEW02"));
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    });

    dlg.OnBnClickedChangeAddress();

    EXPECT_EQ(FieldText(dlg, IDC_ADDRESS), "NEW02");
    EXPECT_EQ(g_address, (Address{'N', 'E', 'W', '0', '2'}));
}

TEST(ChangeAddressStart, BeforeAnyAddressWasReadTheFieldIsEmptyAndOkGivesTheLengthBox) {
    g_address = {};
    CKestaKeyboardUpdateDlg dlg;
    ScriptedKeyboard keyboard;
    QString initial;
    ModalBoxes boxes;
    boxes.Answer([&initial](QWidget& box) {
        initial = box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"))->text();
        return ModalBoxes::PressKey(Qt::Key_Return)(box);
    });
    boxes.Answer(ModalBoxes::Press(QMessageBox::Ok));

    dlg.OnBnClickedChangeAddress();

    EXPECT_EQ(initial, "");
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].text, "Required address length: 5 characters!");
    EXPECT_TRUE(keyboard.Written().empty());
}

} // namespace
