// SPDX-License-Identifier: MIT
// A request to close the window or to quit, made while the pages are written, waits
// for the end of the run: every page goes out, the log shows the whole run, and then
// the request takes effect. When a page fails it is dropped: the window stays, with the
// failure in its log, for the image to be written again.
#include "FirmwareUpdateFixture.h"

#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

struct CloseRow {
    const char* name;
    std::function<void(CKestaKeyboardUpdateDlg&)> request;
};

class CloseDuringWrite : public FirmwareUpdateTest,
                         public ::testing::WithParamInterface<CloseRow> {};

TEST_P(CloseDuringWrite, TakesEffectOnceTheWritingHasEnded) {
    const CloseRow& row = GetParam();
    ChooseImage(1000);
    int pagesSent = 0;
    std::vector<bool> visibleAtPage;
    std::vector<std::string> logWhenClosed;
    keyboard.observeWrite = [&](const CommandBlock& block) {
        if (CodeOf(block) == CMD_WRITE_PAGE) {
            visibleAtPage.push_back(dlg.isVisible());
            // Delivered by the event processing that follows this page.
            if (++pagesSent == 1)
                QTimer::singleShot(0, &dlg, [&] { row.request(dlg); });
        }
    };
    QObject::connect(&dlg, &QDialog::finished, [&] { logWhenClosed = Log(); });
    dlg.hide();
    boxes.LeaveAlone(dlg);
    QTimer::singleShot(0, &dlg, [this] { ClickChangeFirmware(); });

    const int result = dlg.exec();

    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(visibleAtPage, std::vector<bool>(4, true));
    const std::vector<std::string> wholeRun = {
        "File opened successfully.",
        "Flash erase started.",
        "Flash erase finished successfully.",
        "Writing flash memory started.",
        "Writing flash memory finished successfully.",
    };
    EXPECT_EQ(Log(), wholeRun);
    EXPECT_EQ(keyboard.Written().size(), 3 + 4 + RefreshCodes().size());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(logWhenClosed, wholeRun);
}

TEST_P(CloseDuringWrite, IsDroppedWhenAPageFails) {
    const CloseRow& row = GetParam();
    ChooseImage(1000);
    // Blocks 0 to 2 are the two write-enables and the erase; 5 is the third page, 0. A
    // quit request posted after the first page is delivered after the second.
    keyboard.failingWriteIndices = {5};
    int pagesSent = 0;
    keyboard.observeWrite = [&](const CommandBlock& block) {
        if (CodeOf(block) == CMD_WRITE_PAGE && ++pagesSent == 1)
            QTimer::singleShot(0, &dlg, [&] { row.request(dlg); });
    };
    bool openAfterRun = false;
    bool writableAgain = false;
    std::vector<std::string> logAfterRun;
    dlg.hide();
    boxes.LeaveAlone(dlg);
    QTimer::singleShot(0, &dlg, [&] {
        ClickChangeFirmware();
        openAfterRun = dlg.isVisible();
        writableAgain = dlg.isEnabled() && IsEnabled(dlg, IDC_CHANGE_FIRMWARE);
        logAfterRun = Log();
        // The user reads the log and closes the window.
        dlg.reject();
    });

    dlg.exec();

    EXPECT_EQ(pagesSent, 3);
    EXPECT_TRUE(openAfterRun);
    EXPECT_TRUE(writableAgain);
    ASSERT_FALSE(logAfterRun.empty());
    EXPECT_EQ(logAfterRun.back(), "ERROR! Failed to write flash page number 0!");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, CloseDuringWrite,
    ::testing::Values(CloseRow{"CloseBox",
                               [](CKestaKeyboardUpdateDlg& dlg) { dlg.windowHandle()->close(); }},
                      CloseRow{"ApplicationQuit",
                               [](CKestaKeyboardUpdateDlg&) {
                                   // What the platform sends when the session ends.
                                   QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
