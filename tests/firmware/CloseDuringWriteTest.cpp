// SPDX-License-Identifier: MIT
// A request to close the window or to quit, made while the pages are written, waits
// for the end of the run: every page goes out, the log shows the whole run, and then
// the request takes effect.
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
