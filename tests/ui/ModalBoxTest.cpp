// SPDX-License-Identifier: MIT
// The modal-box helper that the window tests rely on: it must see boxes opened in
// nested event loops, in order, and never leave a test hanging.
#include "ModalBox.h"

#include <QDialog>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

int ShowBox(const QString& caption, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok | QMessageBox::Cancel);
    return box.exec();
}

TEST(ModalBoxes, AnswersBoxesInTurnAndRecordsWhatTheyShowed) {
    ModalBoxes boxes;
    boxes.Answer(ModalBoxes::Press(QMessageBox::Cancel));
    boxes.Answer(ModalBoxes::PressKey(Qt::Key_Escape));
    int first = 0;
    int nested = 0;
    boxes.Answer([&](QWidget& box) {
        // A box opened while another one is still open.
        nested = ShowBox("Inner", "second", QMessageBox::Warning);
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });

    first = ShowBox("Caption", "first", QMessageBox::Critical);
    const int escaped = ShowBox("Esc", "", QMessageBox::NoIcon);
    const int outer = ShowBox("Outer", "third", QMessageBox::Information);

    EXPECT_EQ(first, QMessageBox::Cancel);
    EXPECT_EQ(escaped, QMessageBox::Cancel);
    EXPECT_EQ(outer, QMessageBox::Ok);
    EXPECT_EQ(nested, QDialog::Rejected); // no answer was left for it
    ASSERT_EQ(boxes.Seen().size(), 4u);
    EXPECT_EQ(boxes.Seen()[0].caption, "Caption");
    EXPECT_EQ(boxes.Seen()[0].text, "first");
    EXPECT_EQ(boxes.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Seen()[0].className, "QMessageBox");
    EXPECT_EQ(boxes.Seen()[2].caption, "Outer");
    EXPECT_EQ(boxes.Seen()[3].caption, "Inner");
    EXPECT_FALSE(boxes.Seen()[3].expected);
    EXPECT_FALSE(boxes.Seen()[3].answered);
}

TEST(ModalBoxes, MissingButtonIsReportedAndTheBoxStillCloses) {
    ModalBoxes boxes;
    boxes.Answer(ModalBoxes::Press(QMessageBox::Yes));
    ShowBox("No yes", "", QMessageBox::NoIcon);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_TRUE(boxes.Seen()[0].expected);
    EXPECT_FALSE(boxes.Seen()[0].answered);
}

} // namespace
