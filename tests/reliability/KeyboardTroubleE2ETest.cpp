// SPDX-License-Identifier: MIT
// A keyboard that answers nonsense, a mailbox file shorter than a block, a second copy
// of the program, and the volume unmounted under the program: through the main window
// against the simulated keyboard.
#include "ChildProcess.h"
#include "ExpectedBlocks.h"
#include "MainWindowAtTheKeyboard.h"
#include "WindowProbe.h"
#include "core/Connection.h"
#include "core/DeviceInfo.h"
#include "device/Mailbox.h"
#include "res/resource.h"
#include "ui/MessageBox.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::vector<std::string> kModuleFailures = {
    "ERROR! Reading main module version failed!",
    "ERROR! Reading bootloader module version failed!",
    "ERROR! Reading update module version failed!",
};

const std::vector<std::string> kConnected = {"Connected."};

std::vector<std::string> Lines(std::vector<std::string> first, const std::string& last) {
    first.push_back(last);
    return first;
}

// The keyboard's five answers, as the window shows them after a Connect.
void ExpectTheKeyboardShown(const CKestaKeyboardUpdateDlg& dlg) {
    EXPECT_EQ(FieldText(dlg, IDC_ADDRESS).toStdString(), "KB001");
    EXPECT_EQ(FieldText(dlg, IDC_BATTERY).toStdString(), "1200");
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION).toStdString(), "1.0.12");
    EXPECT_EQ(FieldText(dlg, IDC_BOOT_VERSION).toStdString(), "1.0.3");
    EXPECT_EQ(FieldText(dlg, IDC_UPDATER_VERSION).toStdString(), "1.1.0");
}

class GarbageReplies : public MainWindowAtTheKeyboard {};

// Any five bytes are an address and any byte a capacity; only the module tags are
// checked, so each module is reported and the window connects all the same.
TEST_F(GarbageReplies, TakenAsAddressAndCapacityAndTheModulesAreReported) {
    const Address cachedBefore = g_address;
    Keyboard().SetFaults("reply=garbage\n");
    Keyboard().ClearTrace();
    EXPECT_EQ(user.Click(IDC_CONNECT).seen, Lines(kModuleFailures, "Connected."));

    const std::vector<TraceRecord> trace = Keyboard().Trace();
    EXPECT_EQ(ReceivedBlocks(trace), RefreshBlocks(cachedBefore));
    const std::vector<CommandBlock> replies = RepliesGiven(trace);
    ASSERT_EQ(replies.size(), 5u);
    Address garbageAddress{};
    std::copy_n(replies[0].bytes.begin(), garbageAddress.size(), garbageAddress.begin());
    EXPECT_EQ(g_address, garbageAddress);
    EXPECT_EQ(FieldText(dlg, IDC_BATTERY).toStdString(), std::to_string(replies[1].bytes[0] * 10));
    for (int id : {IDC_FW_VERSION, IDC_BOOT_VERSION, IDC_UPDATER_VERSION})
        EXPECT_TRUE(FieldText(dlg, id).isEmpty()) << id;

    // Answering properly again, the keyboard is asked with the nonsense address it
    // gave, and shows itself.
    Keyboard().SetFaults("");
    EXPECT_EQ(user.Click(IDC_CONNECT).seen, std::vector<std::string>{"Disconnected."});
    Keyboard().ClearTrace();
    EXPECT_EQ(user.Click(IDC_CONNECT).seen, kConnected);
    EXPECT_EQ(Keyboard().ReceivedBlocks(), RefreshBlocks(garbageAddress));
    ExpectTheKeyboardShown(dlg);
}

class ShortMailbox : public MainWindowAtTheKeyboard {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.mailboxSize = 100;
        StartSimulator(options);
    }
};

TEST_F(ShortMailbox, ConnectsAndShowsTheKeyboard) {
    ASSERT_EQ(std::filesystem::file_size(Keyboard().MailboxPath()), 100u);
    const Address cachedBefore = g_address;
    Keyboard().ClearTrace();
    EXPECT_EQ(user.Click(IDC_CONNECT).seen, kConnected);
    EXPECT_EQ(Keyboard().ReceivedBlocks(), RefreshBlocks(cachedBefore));
    ExpectTheKeyboardShown(dlg);
}

// What a second copy of the program printed (see SecondCopy.cpp).
struct SecondCopyRun {
    bool finished = false;
    std::vector<std::string> lines;
};

SecondCopyRun RunSecondCopy() {
    const ChildRun ended = ChildProcess({KESTA_SECOND_COPY}, {.output = ChildStream::piped}).Wait();
    SecondCopyRun run;
    run.finished = ended.exitStatus == 0;
    std::istringstream lines(ended.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            run.lines.push_back(line);
    return run;
}

class SecondCopy : public MainWindowAtTheKeyboard {};

// The mailbox is opened exclusively: a second copy finds the keyboard, cannot open
// its mailbox, and - as for any mailbox that cannot be opened - changes nothing and
// says nothing. It sends nothing to the keyboard, and the first copy goes on working.
TEST_F(SecondCopy, CannotConnectWhileTheFirstHoldsTheMailbox) {
    ASSERT_EQ(user.Click(IDC_CONNECT).seen, kConnected);
    Keyboard().ClearTrace();

    const SecondCopyRun second = RunSecondCopy();

    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.lines, (std::vector<std::string>{"connected=0", "mailbox_open=0",
                                                      "caption=Connect", "boxes=0"}));
    EXPECT_TRUE(Keyboard().Trace().empty());

    user.entry = QStringLiteral("1500");
    EXPECT_EQ(user.Click(IDC_CHANGE_BATTERY).seen,
              std::vector<std::string>{"Battery capacity succesfully changed to 1500!"});
    EXPECT_EQ(FieldText(dlg, IDC_BATTERY).toStdString(), "1500");

    // Once the first lets go, the second connects.
    EXPECT_EQ(user.Click(IDC_CONNECT).seen, std::vector<std::string>{"Disconnected."});
    const SecondCopyRun afterDisconnect = RunSecondCopy();
    EXPECT_TRUE(afterDisconnect.finished);
    EXPECT_EQ(afterDisconnect.lines,
              (std::vector<std::string>{"connected=1", "mailbox_open=1", "caption=Disconnect",
                                        "boxes=0", "log=Connected."}));
}

class VolumeUnmounted : public MainWindowAtTheKeyboard {};

// A lazy unmount takes the volume out of the tree while the open mailbox keeps it
// alive: the connection goes on working until Disconnect, and then the keyboard is
// no longer found.
TEST_F(VolumeUnmounted, ConnectionWorksUntilDisconnectThenTheKeyboardIsNotFound) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "unmounting the keyboard's volume needs root";
    ASSERT_EQ(user.Click(IDC_CONNECT).seen, kConnected);
    ASSERT_EQ(ChildProcess({"umount", "-l", Keyboard().MountPoint().string()}).Wait().exitStatus,
              0);

    const Address cachedBefore = g_address;
    Keyboard().ClearTrace();
    user.entry = QStringLiteral("1500");
    EXPECT_EQ(user.Click(IDC_CHANGE_BATTERY).seen,
              std::vector<std::string>{"Battery capacity succesfully changed to 1500!"});
    CommandBlock setCapacity;
    BuildSetBatteryCapacity(setCapacity, 150);
    EXPECT_EQ(Keyboard().ReceivedBlocks(),
              Blocks({{WriteEnableBlock(), setCapacity}, RefreshBlocks(cachedBefore)}));
    EXPECT_EQ(FieldText(dlg, IDC_BATTERY).toStdString(), "1500");

    EXPECT_EQ(user.Click(IDC_CONNECT).seen, std::vector<std::string>{"Disconnected."});
    EXPECT_EQ(user.Click(IDC_CONNECT).seen,
              (std::vector<std::string>{
                  "Connection failed!",
                  BoxSeen(ApplicationName(),
                          "No Orvane Keyboard found!\n\nPlease switch Orvane Kesta keyboard to "
                          "update mode and connect it to this computer using USB cable.")}));
    EXPECT_FALSE(g_bConnected);
    EXPECT_EQ(qobject_cast<QPushButton*>(dlg.GetDlgItem(IDC_CONNECT))->text(), "Connect");
}

} // namespace
