// SPDX-License-Identifier: MIT
// Connect, address change and capacity change through the main window's buttons,
// against the simulated keyboard: what the window shows and exactly what the
// keyboard received.
#include "ExpectedBlocks.h"
#include "MainWindowAtTheKeyboard.h"
#include "ModalBox.h"
#include "WindowProbe.h"
#include "core/DeviceInfo.h"
#include "res/resource.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Clicks through the main window against a simulated keyboard, then compares fields, log and
// received blocks. One simulator with fixed values serves the suite, and Connect clears its trace,
// so the received blocks start with that connect. Input boxes are modal, so a test queues its
// answer before the click that opens one; this helper makes such an answer. The connect button
// also disconnects, and the tests end by clicking it again.
ModalBoxes::Action EnterThenOk(const QString& text) {
    return [text](QWidget& box) {
        box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"))->setText(text);
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    };
}

class OperationsE2E : public MainWindowAtTheKeyboard {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        // The capacity is given in units of 10 mAh, so 77 shows as 770.
        options.extraArguments = {"--address",        "QA123",    "--capacity",           "77",
                                  "--main-version",   "2.3.4",    "--bootloader-version", "1.0.3",
                                  "--update-version", "65535.0.9"};
        StartSimulator(options);
    }

protected:
    void Connect() {
        Keyboard().ClearTrace();
        Click(dlg, IDC_CONNECT);
        // Calling back() on an empty log is undefined, so this comes first. A fatal failure leaves
        // only this function, hence the ASSERT_NO_FATAL_FAILURE around its calls.
        ASSERT_FALSE(LogMessages(dlg).empty());
        ASSERT_EQ(LogMessages(dlg).back(), "Connected.");
    }

    std::vector<CommandBlock> Received() const { return Keyboard().ReceivedBlocks(); }
};

TEST_F(OperationsE2E, ConnectShowsTheKeyboardAndBothChangesReachIt) {
    // Kept before connecting, because the refresh sends the cached address and then replaces it.
    const Address cachedBefore = g_address;
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(FieldText(dlg, IDC_ADDRESS), "QA123");
    EXPECT_EQ(FieldText(dlg, IDC_BATTERY), "770");
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), "2.3.4");
    EXPECT_EQ(FieldText(dlg, IDC_BOOT_VERSION), "1.0.3");
    EXPECT_EQ(FieldText(dlg, IDC_UPDATER_VERSION), "65535.0.9");

    ModalBoxes boxes;
    boxes.Answer(EnterThenOk(QStringLiteral("QX777")));
    Click(dlg, IDC_CHANGE_ADDRESS);
    EXPECT_EQ(FieldText(dlg, IDC_ADDRESS), "QX777");
    EXPECT_EQ(LogMessages(dlg).back(), "Address succesfully changed to QX777!");

    // 2005 mAh is sent as 200 units, so the field read back shows 2000 while the log keeps the
    // typed number.
    boxes.Answer(EnterThenOk(QStringLiteral("2005 mAh")));
    Click(dlg, IDC_CHANGE_BATTERY);
    EXPECT_EQ(FieldText(dlg, IDC_BATTERY), "2000");
    EXPECT_EQ(LogMessages(dlg).back(), "Battery capacity succesfully changed to 2005 mAh!");
    EXPECT_EQ(boxes.Seen().size(), 2u) << "only the two input boxes";

    CommandBlock setAddress, setCapacity;
    BuildSetAddress(setAddress, Address{'Q', 'X', '7', '7', '7'});
    BuildSetBatteryCapacity(setCapacity, 200);
    // A refresh carries the address known before it: the one after the address change still sends
    // QA123, and QX777 first appears after the capacity change.
    EXPECT_EQ(Received(), Blocks({RefreshBlocks(cachedBefore),
                                  {WriteEnableBlock(), setAddress},
                                  RefreshBlocks({'Q', 'A', '1', '2', '3'}),
                                  {WriteEnableBlock(), setCapacity},
                                  RefreshBlocks({'Q', 'X', '7', '7', '7'})}));
    Click(dlg, IDC_CONNECT);
}

TEST_F(OperationsE2E, AfterAReconnectTheAddressRequestCarriesTheAddressReadBefore) {
    ASSERT_NO_FATAL_FAILURE(Connect());
    const QString shown = FieldText(dlg, IDC_ADDRESS);
    Click(dlg, IDC_CONNECT);
    EXPECT_EQ(LogMessages(dlg).back(), "Disconnected.");
    EXPECT_EQ(FieldText(dlg, IDC_ADDRESS), "");

    ASSERT_NO_FATAL_FAILURE(Connect());

    Address readBefore{};
    const std::string shownBytes = shown.toStdString();
    // A longer text would make the copy below run past the array.
    ASSERT_EQ(shownBytes.size(), readBefore.size());
    std::ranges::copy(shownBytes, readBefore.begin());
    EXPECT_EQ(Received(), RefreshBlocks(readBefore));
    Click(dlg, IDC_CONNECT);
}

} // namespace
