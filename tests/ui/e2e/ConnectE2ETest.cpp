// Connect and Disconnect against the simulated keyboard, found by its volume label.
#include "Connection.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "ModalBox.h"
#include "SimulatedKeyboardTest.h"
#include "resource.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

class ConnectE2ETest : public SimulatedKeyboardTest {
protected:
    void SetUp() override {
        SimulatedKeyboardTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        g_bConnected = false;
        m_dlg = std::make_unique<CKestaKeyboardUpdateDlg>();
        m_dlg->show();
    }
    void TearDown() override {
        m_dlg.reset();
        // An open mailbox keeps the volume busy, and sim-down could not unmount it.
        if (g_mailboxFile.IsOpen())
            g_mailboxFile.Close();
        g_bConnected = false;
        SimulatedKeyboardTest::TearDown();
    }

    void ClickConnect() const { QTest::mouseClick(m_dlg->GetDlgItem(IDC_CONNECT), Qt::LeftButton); }
    QString ConnectCaption() const {
        return qobject_cast<QPushButton*>(m_dlg->GetDlgItem(IDC_CONNECT))->text();
    }
    QString LastLogLine() const {
        const QString text =
            qobject_cast<QPlainTextEdit*>(m_dlg->GetDlgItem(IDC_LOG))->toPlainText();
        return text.section(QLatin1Char('\n'), -1).mid(10);
    }

    std::unique_ptr<CKestaKeyboardUpdateDlg> m_dlg;
};

TEST_F(ConnectE2ETest, ConnectFindsTheLabelledVolumeAndDisconnectSendsNothing) {
    ModalBoxes boxes;
    ClickConnect();
    EXPECT_TRUE(g_bConnected);
    EXPECT_EQ(g_mailboxFile.GetFilePath(), Keyboard().MailboxPath());
    EXPECT_EQ(ConnectCaption(), "Disconnect");
    EXPECT_EQ(LastLogLine(), "Connected.");

    Keyboard().ClearTrace();
    ClickConnect();
    EXPECT_FALSE(g_bConnected);
    EXPECT_FALSE(g_mailboxFile.IsOpen());
    EXPECT_EQ(ConnectCaption(), "Connect");
    EXPECT_EQ(LastLogLine(), "Disconnected.");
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
    ClickConnect();

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(boxes.Seen()[0].text.contains("Input/output error"))
        << boxes.Seen()[0].text.toStdString();
    EXPECT_TRUE(boxes.Seen()[0].text.contains(QString::fromStdString(Keyboard().MailboxPath())));
    EXPECT_TRUE(g_bConnected);
    EXPECT_EQ(ConnectCaption(), "Disconnect");
    EXPECT_NE(LastLogLine(), "Connected.");
    for (int id : {IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY, IDC_CHANGE_FIRMWARE})
        EXPECT_TRUE(m_dlg->GetDlgItem(id)->isEnabled()) << id;
}

} // namespace
