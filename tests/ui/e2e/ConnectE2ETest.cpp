// SPDX-License-Identifier: MIT
// Connect and Disconnect against the simulated keyboard, found by its volume label.
#include "MainWindowAtTheKeyboard.h"
#include "ModalBox.h"
#include "WindowProbe.h"
#include "core/Connection.h"
#include "device/Mailbox.h"
#include "res/resource.h"

namespace {

using ConnectE2ETest = MainWindowAtTheKeyboard;

TEST_F(ConnectE2ETest, ConnectFindsTheLabelledVolumeAndDisconnectSendsNothing) {
    ModalBoxes boxes;
    Click(dlg, IDC_CONNECT);
    EXPECT_TRUE(g_bConnected);
    EXPECT_EQ(g_mailboxFile.GetFilePath(), Keyboard().MailboxPath());
    EXPECT_EQ(ButtonText(dlg, IDC_CONNECT), "Disconnect");
    EXPECT_EQ(LastLogMessage(dlg), "Connected.");

    Keyboard().ClearTrace();
    Click(dlg, IDC_CONNECT);
    EXPECT_FALSE(g_bConnected);
    EXPECT_FALSE(g_mailboxFile.IsOpen());
    EXPECT_EQ(ButtonText(dlg, IDC_CONNECT), "Connect");
    EXPECT_EQ(LastLogMessage(dlg), "Disconnected.");
    EXPECT_TRUE(Keyboard().ReceivedBlocks().empty());
    EXPECT_TRUE(boxes.Seen().empty());
}

// A device error while Connect reads the keyboard's information ends the handler:
// the window stays connected, the fault is shown with the stop icon, and
// "Connected." is not logged.
TEST_F(ConnectE2ETest, ReadErrorDuringConnectIsShownAndLeavesTheWindowConnected) {
    Keyboard().SetFaults("fail_read=1\n");
    ModalBoxes boxes;
    boxes.Answer(ModalBoxes::Press(QMessageBox::Ok));
    Click(dlg, IDC_CONNECT);

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.Seen()[0].text.contains("Input/output error"))
        << boxes.Seen()[0].text.toStdString();
    EXPECT_TRUE(boxes.Seen()[0].text.contains(QString::fromStdString(Keyboard().MailboxPath())));
    EXPECT_TRUE(g_bConnected);
    EXPECT_EQ(ButtonText(dlg, IDC_CONNECT), "Disconnect");
    EXPECT_NE(LastLogMessage(dlg), "Connected.");
    for (int id : {IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY, IDC_CHANGE_FIRMWARE})
        EXPECT_TRUE(IsEnabled(dlg, id)) << id;
}

} // namespace
