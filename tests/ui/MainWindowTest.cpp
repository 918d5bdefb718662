// SPDX-License-Identifier: MIT
// The main window as a user meets it: start state, Connect and Disconnect, keys.
#include "MainWindowFixture.h"
#include "ModalBox.h"
#include "TempDir.h"
#include "core/Connection.h"
#include "device/CFile.h"
#include "device/Mailbox.h"
#include "res/InfoFieldControls.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives a real main window through clicks and keys and compares its visible state, the global
// connection state and the mailbox file's bytes. The volumes are scratch directories described by
// KeyboardVolume, so no device is needed. MainWindowStateTest adds the check that flag, file,
// caption and buttons agree; the fixtures built on it add a mailbox leading elsewhere or a volume
// that can be connected. Clicking IDC_CONNECT toggles: it connects a disconnected window and
// disconnects a connected one. Answers are queued before the click that opens the box.
const QString kNoKeyboardText =
    "No Orvane Keyboard found!\n\nPlease switch Orvane Kesta keyboard to update mode and "
    "connect it to this computer using USB cable.";

std::vector<char> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A directory standing for the keyboard's volume, with a mailbox file of 4 KiB.
std::filesystem::path MakeKeyboardVolume(const std::string& name) {
    const std::filesystem::path dir = ScratchDir(name);
    // The temporary stream is destroyed at the end of this statement, so the bytes are written out
    // before the path is returned.
    std::ofstream(dir / kMailboxFileName, std::ios::binary) << std::string(4096, '\x5a');
    return dir;
}

// The directory as the volume list would have it: with the label and its filesystem.
MountedVolume KeyboardVolume(const std::filesystem::path& dir) {
    struct stat info {};
    ::stat(dir.c_str(), &info);
    // The mount point gets a trailing slash, as in /media/stick/, and the device number is that of
    // the directory itself; a file reached through it can then be told apart when it lies on
    // another filesystem.
    return {dir.string() + '/', std::string(kKeyboardVolumeLabel), {}, info.st_dev};
}

bool NeverCalledWrite(const CommandBlock&) {
    return false;
}
bool NeverCalledRead(CommandBlock&) {
    return false;
}

class MainWindowStateTest : public MainWindowTest {
protected:
    // The state table: flag, mailbox file, caption and Change buttons agree.
    void ExpectConnected(bool connected) const {
        EXPECT_EQ(g_bConnected, connected);
        EXPECT_EQ(g_mailboxFile.IsOpen(), connected);
        EXPECT_EQ(Button(IDC_CONNECT)->text(), connected ? "Disconnect" : "Connect");
        for (int id : kChangeButtons)
            EXPECT_EQ(Button(id)->isEnabled(), connected) << id;
    }
    void ExpectDisconnected() const { ExpectConnected(false); }
};

TEST_F(MainWindowStateTest, StartsDisconnectedWithEmptyFieldsAndTheFocusOnConnect) {
    ExpectDisconnected();
    EXPECT_EQ(m_dlg->windowTitle(), "Kesta Keyboard Update");
    EXPECT_FALSE(m_dlg->windowIcon().isNull());
    EXPECT_EQ(QApplication::focusWidget(), Button(IDC_CONNECT));
    for (int id : kInfoFieldIds)
        EXPECT_TRUE(Field(id)->text().isEmpty()) << id;
    EXPECT_TRUE(Log()->toPlainText().isEmpty());
    // Only the focused push button takes Enter; no other button is a default one.
    for (QPushButton* button : m_dlg->findChildren<QPushButton*>()) {
        if (button != QApplication::focusWidget()) {
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowStateTest, ConnectWithoutKeyboardLogsThenShowsTheBoxAndChangesNothing) {
    // One volume with another label and one with none at all: neither may be taken for the
    // keyboard.
    SetVolumes({{"/media/stick/", std::string("BACKUP")}, {"/mnt/unlabelled/", std::nullopt}});
    QStringList logWhileBoxOpen;
    ModalBoxes boxes;
    boxes.Answer([&](QWidget& box) {
        // Copied while the box is still open, which proves the line was logged before the box came
        // up and not after it closed.
        logWhileBoxOpen = LogMessages();
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });
    Click(IDC_CONNECT);

    ASSERT_EQ(boxes.Seen().size(), 1u);
    const ModalBoxSeen& box = boxes.Seen()[0];
    EXPECT_EQ(box.caption, "ui_tests"); // the program file's name
    EXPECT_EQ(box.text, kNoKeyboardText);
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.buttons, QStringList{"OK"});
    EXPECT_EQ(box.ownerName, "IDD_KEYBOARDUPDATE_DIALOG");
    EXPECT_EQ(logWhileBoxOpen, QStringList{"Connection failed!"});
    EXPECT_EQ(LogLines(), QStringList{"14:03:07: Connection failed!"});
    ExpectDisconnected();

    // The next click searches the volumes again.
    boxes.Answer(ModalBoxes::Press(QMessageBox::Ok));
    Click(IDC_CONNECT);
    EXPECT_EQ(EnumerationCount(), 2);
    EXPECT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(LogMessages(), (QStringList{"Connection failed!", "Connection failed!"}));
}

// A labelled drive whose mailbox cannot be opened is left alone without a word.
TEST_F(MainWindowStateTest, DriveWithoutAnOpenableMailboxHasNoVisibleEffect) {
    const std::filesystem::path empty = ScratchDir("no-mailbox");
    const std::filesystem::path held = MakeKeyboardVolume("held-mailbox");
    CFile otherProgram;
    // Stays open through both passes, so that in the second one the mailbox exists but the window
    // cannot open it; in the first there is no file.
    ASSERT_TRUE(otherProgram.Open((held / kMailboxFileName).string(), CFile::modeReadWrite));

    for (const std::filesystem::path& dir : {empty, held}) {
        SCOPED_TRACE(dir.string());
        SetVolumes({KeyboardVolume(dir)});
        ModalBoxes boxes;
        Click(IDC_CONNECT);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_TRUE(Log()->toPlainText().isEmpty());
        ExpectDisconnected();
    }
}

// A mailbox that leads out of the labelled volume names some other file of the user's:
// Connect must not write a single block into it.
class MailboxOutsideTheVolumeTest : public MainWindowStateTest {
protected:
    // Order matters: the bind mount goes first, since a file that is a mount point cannot be
    // removed with its directory. The window is still alive at this point, so MNT_DETACH takes the
    // mount away even if something has the file open.
    void TearDown() override {
        if (!m_bindTarget.empty())
            ::umount2(m_bindTarget.c_str(), MNT_DETACH);
        m_tmpfsVolume.reset();
        MainWindowStateTest::TearDown();
    }

    // Connects to the volume and checks that nothing happened to `outside`.
    void ExpectConnectLeavesAlone(const std::filesystem::path& volume,
                                  const std::filesystem::path& outside) {
        const std::vector<char> before = FileBytes(outside);
        SetVolumes({KeyboardVolume(volume)});
        ModalBoxes boxes;
        Click(IDC_CONNECT);

        EXPECT_EQ(FileBytes(outside), before);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_TRUE(Log()->toPlainText().isEmpty());
        ExpectDisconnected();
    }

    // Empty until the mount has succeeded, so TearDown unmounts nothing in tests that made no
    // mount.
    std::string m_bindTarget;
    std::optional<TempDir> m_tmpfsVolume;
};

TEST_F(MailboxOutsideTheVolumeTest, SymbolicLinkToAFileElsewhere) {
    const std::filesystem::path outside = MakeKeyboardVolume("link-target") / "thesis.odt";
    std::ofstream(outside, std::ios::binary) << std::string(4096, 'T');
    const std::filesystem::path volume = ScratchDir("linked-mailbox");
    std::filesystem::create_symlink(outside, volume / kMailboxFileName);

    ExpectConnectLeavesAlone(volume, outside);
}

// A file of another filesystem mounted over the mailbox's name.
TEST_F(MailboxOutsideTheVolumeTest, FileOfAnotherFilesystemMountedOverIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a file over the mailbox needs root";
    const std::filesystem::path outside = MakeKeyboardVolume("bind-source") / kMailboxFileName;
    // The volume lives on tmpfs, the file on the build tree's disk filesystem, which
    // also takes the unbuffered open.
    const std::filesystem::path& volume = m_tmpfsVolume.emplace("/dev/shm").Path();
    // A bind mount of a file needs an existing file to cover; its one byte is hidden once the
    // mount is in place.
    std::ofstream(volume / kMailboxFileName).put('\0');
    const std::string target = (volume / kMailboxFileName).string();
    // After this the mailbox path opens the outside file, whose device number differs from that of
    // the tmpfs directory, which KeyboardVolume reports.
    ASSERT_EQ(::mount(outside.c_str(), target.c_str(), nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
    m_bindTarget = target;

    ExpectConnectLeavesAlone(volume, outside);
}

class ConnectTest : public MainWindowStateTest {
protected:
    void SetUp() override {
        MainWindowStateTest::SetUp();
        m_volume = MakeKeyboardVolume("keyboard");
        CFile probe;
        CFileException error(CFileException::none, 0, "");
        // Tried with the mailbox's own open flags. A skip in SetUp returns at once and keeps the
        // test body from running, so a filesystem that cannot do this gives a skip and not a
        // failure.
        if (!probe.Open((m_volume / kMailboxFileName).string(), kMailboxOpenFlags, &error))
            GTEST_SKIP() << "this filesystem refuses unbuffered opening: " << error.Description();
        // Lets go of the file before Connect needs it; a mailbox held open elsewhere cannot be
        // opened.
        probe.Close();
        // The keyboard comes second, so the search has to pass over a foreign label to find it.
        SetVolumes({{"/media/stick/", std::string("BACKUP")}, KeyboardVolume(m_volume)});
    }

    std::filesystem::path m_volume;
};

TEST_F(ConnectTest, ConnectOpensTheMailboxAndDisconnectClosesItWithoutSendingAnything) {
    // Set to other functions first, so the pointer checks after the click show that Connect
    // installed the mailbox ones.
    g_pfnWriteBlock = NeverCalledWrite;
    g_pfnReadBlock = NeverCalledRead;
    ModalBoxes boxes;
    Click(IDC_CONNECT);

    ExpectConnected(true);
    EXPECT_EQ(g_mailboxFile.GetFilePath(), (m_volume / kMailboxFileName).string());
    EXPECT_EQ(g_pfnWriteBlock, &MailboxWriteBlock);
    EXPECT_EQ(g_pfnReadBlock, &MailboxReadBlock);
    ASSERT_FALSE(LogMessages().isEmpty());
    EXPECT_EQ(LogMessages().back(), "Connected.");

    // Filled by hand so that the emptiness check after Disconnect proves a clearing and not fields
    // that were never set.
    for (int id : kInfoFieldIds)
        Field(id)->setText("shown");
    const std::vector<char> before = FileBytes(m_volume / kMailboxFileName);
    const int linesBefore = LogLines().size();
    Click(IDC_CONNECT);

    ExpectDisconnected();
    EXPECT_EQ(FileBytes(m_volume / kMailboxFileName), before);
    EXPECT_EQ(g_pfnWriteBlock, &MailboxWriteBlock);
    EXPECT_EQ(g_pfnReadBlock, &MailboxReadBlock);
    for (int id : kInfoFieldIds)
        EXPECT_TRUE(Field(id)->text().isEmpty()) << id;
    EXPECT_EQ(LogLines().size(), linesBefore + 1);
    EXPECT_EQ(LogMessages().back(), "Disconnected.");
    EXPECT_TRUE(boxes.Seen().empty());

    // Connecting again searches afresh and opens the mailbox again.
    Click(IDC_CONNECT);
    ExpectConnected(true);
    // One search for each connect; the disconnect in between adds none.
    EXPECT_EQ(EnumerationCount(), 2);
}

TEST_F(ConnectTest, EscapeClosesAConnectedWindowWithoutSendingAnything) {
    Click(IDC_CONNECT);
    ExpectConnected(true);
    const std::vector<char> before = FileBytes(m_volume / kMailboxFileName);
    QTest::keyClick(m_dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), QDialog::Rejected);
    EXPECT_EQ(FileBytes(m_volume / kMailboxFileName), before);
}

struct KeyCase {
    const char* name;
    int focusId;
    Qt::Key key;
    QDialog::DialogCode closedWith; // or -1: stays open
};

class KeyTest : public MainWindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, EnterAndEscapeCloseTheWindowOutsideButtons) {
    const KeyCase& key = GetParam();
    m_dlg->GetDlgItem(key.focusId)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), key.key);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->result(), key.closedWith);
    // An empty log shows that the key did not also press Connect, which would have logged a line.
    EXPECT_TRUE(Log()->toPlainText().isEmpty());
}

// Return and Enter are separate key codes in Qt, the main key and the keypad one, so both are
// tried. Either must end with Accepted and Escape with Rejected, even when Escape is pressed on a
// button.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, KeyTest,
    ::testing::Values(KeyCase{"EnterInLog", IDC_LOG, Qt::Key_Return, QDialog::Accepted},
                      KeyCase{"KeypadEnterInLog", IDC_LOG, Qt::Key_Enter, QDialog::Accepted},
                      KeyCase{"EnterInField", IDC_ADDRESS, Qt::Key_Return, QDialog::Accepted},
                      KeyCase{"EscapeInLog", IDC_LOG, Qt::Key_Escape, QDialog::Rejected},
                      KeyCase{"EscapeOnConnect", IDC_CONNECT, Qt::Key_Escape, QDialog::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

// No button ever looks like the one Enter presses, wherever the focus is: Enter
// outside a button closes the window.
TEST_F(ConnectTest, NoButtonIsTheDefaultWhereverTheFocusIs) {
    Click(IDC_CONNECT); // the Change buttons take the focus only while connected
    ExpectConnected(true);
    QWidget* const first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    QStringList visited;
    QWidget* focus = first;
    // Presses Tab from control to control and tests the buttons at each stop. It ends when the
    // focus is back at the start or lost; the limit of 20, twice the 10 stops expected, ends a
    // walk that gets caught in a ring without the first control.
    do {
        visited << focus->objectName();
        for (QPushButton* button : m_dlg->findChildren<QPushButton*>())
            EXPECT_FALSE(button->isDefault())
                << button->objectName().toStdString() << " with the focus on "
                << focus->objectName().toStdString();
        QTest::keyClick(focus, Qt::Key_Tab);
        focus = QApplication::focusWidget();
    } while (focus && focus != first && visited.size() < 20);
    // Every control of the window had the focus once.
    EXPECT_EQ(visited.size(), 10) << visited.join(' ').toStdString();
}

TEST_F(MainWindowTest, EnterOrSpaceOnTheFocusedButtonClicksItAndLeavesTheWindowOpen) {
    // The volume list is empty from SetUp, so a click on Connect fails and logs one line. Two
    // keys, each clicking once, give the two lines compared at the end; a key that clicked twice
    // or not at all would change that count.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        ModalBoxes boxes;
        boxes.Answer(ModalBoxes::Press(QMessageBox::Ok));
        Button(IDC_CONNECT)->setFocus();
        QTest::keyClick(Button(IDC_CONNECT), key);
        EXPECT_TRUE(boxes.WaitForAll());
        EXPECT_TRUE(m_dlg->isVisible());
    }
    EXPECT_EQ(LogMessages(), (QStringList{"Connection failed!", "Connection failed!"}));
}

} // namespace
