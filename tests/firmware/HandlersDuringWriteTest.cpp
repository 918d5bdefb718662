// SPDX-License-Identifier: MIT
// No handler of the main window runs while the flash is written: the window is disabled
// then, but a click signal queued for a button still arrives through the event
// processing between pages, and its handler must not build a block in g_command in the
// middle of the update.
#include "FirmwareUpdateFixture.h"

#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>

TEST_F(FirmwareUpdateTest, AnAddressChangeQueuedDuringThePagesSendsNothing) {
    ChooseImage(1000);
    // Answers the address box, should one open: a new address, confirmed.
    boxes.Answer([](QWidget& box) {
        auto* value = box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
        if (!value)
            return false;
        value->setText(QStringLiteral("KESTA"));
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    });
    QPushButton* change = Button(dlg, IDC_CHANGE_ADDRESS);
    change->setEnabled(true);
    int pagesSent = 0;
    keyboard.observeWrite = [&](const CommandBlock& block) {
        // Delivered by the event processing that follows this page.
        if (CodeOf(block) == CMD_WRITE_PAGE && ++pagesSent == 1)
            QMetaObject::invokeMethod(change, "clicked", Qt::QueuedConnection);
    };

    ClickChangeFirmware();

    std::vector<std::uint16_t> update = {CMD_WRITE_ENABLE, CMD_WRITE_ENABLE, CMD_ERASE_FLASH,
                                         CMD_WRITE_PAGE,   CMD_WRITE_PAGE,   CMD_WRITE_PAGE,
                                         CMD_WRITE_PAGE};
    const std::vector<std::uint16_t> refresh = RefreshCodes();
    update.insert(update.end(), refresh.begin(), refresh.end());
    EXPECT_EQ(CodesSent(), update);
    // The file dialog alone.
    EXPECT_EQ(boxes.Seen().size(), 1u);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back(), "Writing flash memory finished successfully.");
}
