// SPDX-License-Identifier: MIT
// The window's menu with the About item, and the About box it opens.
#include "MainWindowFixture.h"
#include "ModalBox.h"
#include "ui/AboutDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the window's context menu by a right-click at `where`.
void RightClick(QWidget& window, QPoint where) {
    // The event carries the point twice, in the window's coordinates and on the screen. sendEvent
    // delivers it before it returns, so the event can live on the stack and the caller can check
    // the outcome at once.
    QContextMenuEvent event(QContextMenuEvent::Mouse, where, window.mapToGlobal(where));
    QApplication::sendEvent(&window, &event);
}

TEST_F(MainWindowTest, RightClickOnTheBackgroundOffersAboutAfterASeparator) {
    // Both answers are queued before the click, in the order the boxes open: A is the underlined
    // letter of the menu's About item, then OK closes the box which that item opens.
    ModalBoxes boxes;
    boxes.Answer(ModalBoxes::PressKey(Qt::Key_A));
    boxes.Answer(ModalBoxes::PressButtonText("OK"));
    RightClick(*m_dlg, QPoint(4, 4));

    ASSERT_EQ(boxes.Seen().size(), 2u);
    const QStringList items = boxes.Seen()[0].buttons;
    EXPECT_EQ(boxes.Seen()[0].className, "QMenu");
    // The items are counted from the end, so others may stand ahead of the separator. The size is
    // asserted first because an index of size - 2 needs at least two items.
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[items.size() - 2], "-");
    EXPECT_EQ(items.back(), "&About KestaKeyboardUpdate...");
    EXPECT_EQ(boxes.Seen()[1].className, "CAboutDlg");
    EXPECT_EQ(boxes.Seen()[1].caption, "About KestaKeyboardUpdate");
    EXPECT_TRUE(boxes.Seen()[1].answered);
    EXPECT_TRUE(m_dlg->isVisible());
}

// The texts of the dialog's labels, in the order findChildren returns them. A label that holds a
// picture is left out, so the icon does not count as a text.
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
    // A function that makes the action, so each action is built inside the running test, not while
    // the table of cases is set up.
    ModalBoxes::Action (*action)();
    int result;
};

class AboutBoxEnd : public ::testing::TestWithParam<AboutEnd> {};

TEST_P(AboutBoxEnd, EndsTheBox) {
    ModalBoxes boxes;
    // Queued before exec(), which blocks until the box has closed.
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
