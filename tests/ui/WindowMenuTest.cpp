// SPDX-License-Identifier: MIT
// The window's menu with the About item, and the About box it opens.
#include "MainWindowFixture.h"
#include "ModalBox.h"
#include "ui/AboutDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Opens the window's context menu by a right-click at `where`, records the menu's
// items ("-" for a separator) and picks the item with the access key `key`.
QStringList OpenMenuAndPick(QWidget& window, QPoint where, Qt::Key key) {
    QStringList items;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QTest::keyClick(menu, key);
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, where, window.mapToGlobal(where));
    QApplication::sendEvent(&window, &event);
    return items;
}

TEST_F(MainWindowTest, RightClickOnTheBackgroundOffersAboutAfterASeparator) {
    ModalBoxes boxes;
    boxes.Answer(ModalBoxes::PressButtonText("OK"));
    const QStringList items = OpenMenuAndPick(*m_dlg, QPoint(4, 4), Qt::Key_A);
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[items.size() - 2], "-");
    EXPECT_EQ(items.back(), "&About KestaKeyboardUpdate...");

    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].className, "CAboutDlg");
    EXPECT_EQ(boxes.Seen()[0].caption, "About KestaKeyboardUpdate");
    EXPECT_TRUE(m_dlg->isVisible());
}

QStringList LabelTexts(const QDialog& dialog) {
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->pixmap().isNull())
            texts << label->text();
    return texts;
}

TEST(AboutBox, ShowsTheIconNameAndVersion) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About KestaKeyboardUpdate");
    const QStringList texts = LabelTexts(about);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "KestaKeyboardUpdate, Version 1.0");
    EXPECT_FALSE(texts[1].isEmpty());
    int pictures = 0;
    for (const QLabel* label : about.findChildren<QLabel*>())
        pictures += label->pixmap().isNull() ? 0 : 1;
    EXPECT_EQ(pictures, 1);
    auto* ok = about.findChild<QPushButton*>("IDOK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_TRUE(ok->isDefault());
}

struct AboutEnd {
    const char* name;
    ModalBoxes::Action (*action)();
    int result;
};

class AboutBoxEnd : public ::testing::TestWithParam<AboutEnd> {};

TEST_P(AboutBoxEnd, EndsTheBox) {
    ModalBoxes boxes;
    boxes.Answer(GetParam().action());
    CAboutDlg about;
    EXPECT_EQ(about.exec(), GetParam().result);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_TRUE(boxes.Seen()[0].answered);
}

INSTANTIATE_TEST_SUITE_P(
    AboutBox, AboutBoxEnd,
    ::testing::Values(
        AboutEnd{"OkButton", [] { return ModalBoxes::PressButtonText("OK"); }, QDialog::Accepted},
        AboutEnd{"Enter", [] { return ModalBoxes::PressKey(Qt::Key_Return); }, QDialog::Accepted},
        AboutEnd{"Escape", [] { return ModalBoxes::PressKey(Qt::Key_Escape); }, QDialog::Rejected},
        AboutEnd{"CloseBox", [] { return ModalBoxes::CloseWindow(); }, QDialog::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
