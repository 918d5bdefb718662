// SPDX-License-Identifier: MIT
// The firmware update from the window against the simulated keyboard: what reaches
// the keyboard, block for block, and what the window shows afterwards.
#include "FirmwareImage.h"
#include "ImageFiles.h"
#include "MainWindowAtTheKeyboard.h"
#include "UpdateBlocks.h"
#include "WindowProbe.h"
#include "res/resource.h"

#include <QPushButton>

namespace {

const std::vector<std::string> kSuccessLog = {
    "File opened successfully.",
    "Flash erase started.",
    "Flash erase finished successfully.",
    "Writing flash memory started.",
    "Writing flash memory finished successfully.",
};

// Drops the first `lines` messages. The offset is capped at the log's size, so a log shorter than
// that gives an empty vector instead of an iterator past the end. Both tests pass 1 to leave out
// "Connected.".
std::vector<std::string> LogSince(const CKestaKeyboardUpdateDlg& dlg, std::size_t lines) {
    const std::vector<std::string> log = LogMessages(dlg);
    return {log.begin() + static_cast<std::ptrdiff_t>(std::min(lines, log.size())), log.end()};
}

class FirmwareUpdateE2E : public MainWindowAtTheKeyboard {
protected:
    // The base set-up may skip the test or fail fatally, and returning here keeps the click from
    // running without its preconditions. The assertion fixes the log at exactly one line, which
    // LogSince(dlg, 1) depends on.
    void SetUp() override {
        MainWindowAtTheKeyboard::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Click(dlg, IDC_CONNECT);
        ASSERT_EQ(LogMessages(dlg), std::vector<std::string>{"Connected."});
    }

    ImageFiles files;
    ModalBoxes boxes;
};

TEST_F(FirmwareUpdateE2E, FullUpdateSendsTheExpectedBlocksAndShowsTheNewVersion) {
    // The size is 76,900 bytes: 300 runs of 256 and a remainder of 100. That covers a last piece
    // that is not full and a piece count too large for one byte.
    const std::vector<std::uint8_t> image = MakeFirmwareImage(300 * 256 + 100, {2, 3, 4});
    boxes.Answer(ChooseFile(files.Write("update.bin", image)));
    // Connecting has already produced traffic, so the trace is emptied just before the click;
    // otherwise the comparison by index would start at the wrong block.
    Keyboard().ClearTrace();

    Click(dlg, IDC_CHANGE_FIRMWARE);

    const std::vector<CommandBlock> expected = UpdateBlocks(image, {'K', 'B', '0', '0', '1'});
    const std::vector<CommandBlock> received = Keyboard().ReceivedBlocks();
    // Equal sizes must hold before the loop indexes both vectors. Inside it, ASSERT stops at the
    // first differing block, so one shift does not report hundreds of failures.
    ASSERT_EQ(received.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(received[k].bytes, expected[k].bytes) << "block " << k;
    EXPECT_EQ(LogSince(dlg, 1), kSuccessLog);
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), "2.3.4");
    EXPECT_EQ(FieldText(dlg, IDC_ADDRESS), "KB001");
}

TEST_F(FirmwareUpdateE2E, UnplugHalfwayNamesTheFailingPageAndLeavesTheWindowUsable) {
    const std::vector<std::uint8_t> image = MakeFirmwareImage(20 * 256, {2, 0, 0});
    boxes.Answer(ChooseFile(files.Write("update.bin", image)));
    // Two write-enables, the erase and pages 2 to 11 get through; page 12 does not.
    Keyboard().SetFaults("unplug_after=13\n");
    Keyboard().ClearTrace();

    Click(dlg, IDC_CHANGE_FIRMWARE);

    // 2 write-enables + 1 erase + 10 pages = 13. Neither page 12 nor the version requests that
    // fail after it are in the trace.
    EXPECT_EQ(Keyboard().ReceivedBlocks().size(), 13u);
    EXPECT_EQ(LogSince(dlg, 1), (std::vector<std::string>{
                                    "File opened successfully.",
                                    "Flash erase started.",
                                    "Flash erase finished successfully.",
                                    "Writing flash memory started.",
                                    "ERROR! Failed to write flash page number 12!",
                                    "ERROR! Reading main module version failed!",
                                    "ERROR! Reading bootloader module version failed!",
                                    "ERROR! Reading update module version failed!",
                                }));
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(FieldText(dlg, IDC_FW_VERSION), "");

    // Usable again: Disconnect goes through.
    ASSERT_TRUE(IsEnabled(dlg, IDC_CONNECT));
    Click(dlg, IDC_CONNECT);
    EXPECT_EQ(LogMessages(dlg).back(), "Disconnected.");
}

} // namespace
