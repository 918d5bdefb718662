// SPDX-License-Identifier: MIT
// The template builder: ids as object names, geometry in dialog units, tab order.
#include "ui/DialogBuilder.h"
#include "res/resource.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Dialog units by their definition, worked out here rather than by the builder: four
// horizontal units are the average width of the 52 Latin letters, rounded to a whole
// pixel, eight vertical units the font's height; each corner is rounded to the
// nearest pixel.
QRect Pixels(const QDialog& dialog, int x, int y, int w, int h) {
    // Measures the font the dialog has now, so a test that changes the font must do so before
    // asking for pixels.
    const QFontMetrics metrics(dialog.font());
    const double letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Rounded before any scaling: letters 395 pixels wide in all give 7.6, so 8 pixels for four
    // units.
    const double perFourUnits = std::round(letters / 52.0);
    const auto across = [&](int units) { return int(std::lround(units * perFourUnits / 4.0)); };
    const auto down = [&](int units) { return int(std::lround(units * metrics.height() / 8.0)); };
    // Both corners are rounded, not the width. At 7 pixels per four units, x = 2 and w = 1 run
    // from 4 (3.5 rounded) to 5 (5.25 rounded), 1 pixel wide, while one unit alone would round to
    // 2. QRect includes its bottom right point, hence the - 1.
    return QRect(QPoint(across(x), down(y)), QPoint(across(x + w) - 1, down(y + h) - 1));
}

TEST(DialogBuilder, EveryControlIsReachableByItsIdNameAndSitsWhereTheTemplateSays) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kMainWindowTemplate);

    EXPECT_EQ(dialog.objectName(), "IDD_KEYBOARDUPDATE_DIALOG");
    EXPECT_EQ(dialog.windowTitle(), "Kesta Keyboard Update");
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.minimumSize(), Pixels(dialog, 0, 0, 197, 260).size());

    for (const ControlTemplate& control : kMainWindowTemplate.controls) {
        // Several labels share IDC_STATIC, so neither the id nor the name leads to one particular
        // control.
        if (control.id == IDC_STATIC)
            continue;
        SCOPED_TRACE(control.idName);
        QWidget* byName = dialog.findChild<QWidget*>(control.idName);
        // Ends the test on null, because the geometry check below dereferences the pointer.
        ASSERT_NE(byName, nullptr);
        EXPECT_EQ(controls.at(control.id), byName);
        EXPECT_EQ(byName->geometry(),
                  Pixels(dialog, control.x, control.y, control.width, control.height));
    }
}

// At any font the row labels end at one line, left of the fields (that they show all
// their text is TextFitTest's).
TEST(DialogBuilder, RowLabelsRightEdgesLineUpLeftOfTheFields) {
    for (int pointSize : {8, 9, 12, 16}) {
        SCOPED_TRACE(pointSize);
        QDialog dialog;
        QFont font = dialog.font();
        font.setPointSize(pointSize);
        // The font goes in before BuildDialog, as the pixel geometry is worked out from it.
        dialog.setFont(font);
        BuildDialog(dialog, kMainWindowTemplate);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>("IDC_STATIC");
        ASSERT_EQ(labels.size(), 5);
        const int fieldLeft = dialog.findChild<QWidget*>("IDC_ADDRESS")->x();
        // The labels end at 72 units. At 7 pixels per four units that is 126, so the last pixel
        // column is 125.
        const int rightEdge = Pixels(dialog, 0, 0, 72, 8).right();
        for (QLabel* label : labels) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->geometry().right(), rightEdge);
            EXPECT_LT(label->geometry().right(), fieldLeft);
            // A label that grows to the left with a larger font must still begin inside the
            // window.
            EXPECT_GE(label->x(), 0);
        }
    }
}

// Two dialogs differing only in font size are built from one template, and their fixed sizes are
// compared.
TEST(DialogBuilder, WindowGrowsWithItsFont) {
    QDialog small;
    QFont font = small.font();
    font.setPointSize(8);
    small.setFont(font);
    QDialog large;
    font.setPointSize(16);
    large.setFont(font);
    BuildDialog(small, kMainWindowTemplate);
    BuildDialog(large, kMainWindowTemplate);
    const double widthRatio = double(large.minimumWidth()) / small.minimumWidth();
    const double heightRatio = double(large.minimumHeight()) / small.minimumHeight();
    // The tolerance covers the rounding of the letter width to whole pixels: 5 pixels at the small
    // size and 11 at the large one make 246 and 542 for 197 units, a ratio of 2.2.
    EXPECT_NEAR(widthRatio, 2.0, 0.25);
    EXPECT_NEAR(heightRatio, 2.0, 0.25);
}

// Walks Qt's focus chain from the Connect button and expects the template's controls in turn. An
// extra widget that takes the focus would shift the walk and fail it.
TEST(DialogBuilder, TabOrderIsTemplateOrderOverTabStopsOnly) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kMainWindowTemplate);
    const std::vector<int> expected = {IDC_CONNECT,         IDC_ADDRESS,
                                       IDC_BATTERY,         IDC_FW_VERSION,
                                       IDC_CHANGE_ADDRESS,  IDC_CHANGE_BATTERY,
                                       IDC_CHANGE_FIRMWARE, IDC_BOOT_VERSION,
                                       IDC_UPDATER_VERSION, IDC_LOG};
    QWidget* widget = controls.at(IDC_CONNECT);
    for (std::size_t i = 1; i < expected.size(); ++i) {
        widget = widget->nextInFocusChain();
        // The chain also holds widgets that take no focus, such as labels. It is a ring, so the
        // search comes round to a focusable widget again.
        while (widget->focusPolicy() == Qt::NoFocus)
            widget = widget->nextInFocusChain();
        EXPECT_EQ(widget, controls.at(expected[i])) << "tab stop " << i;
    }
}

TEST(DialogBuilder, StylesBecomeWidgetProperties) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kMainWindowTemplate);

    auto* connect = qobject_cast<QPushButton*>(controls.at(IDC_CONNECT));
    ASSERT_NE(connect, nullptr);
    EXPECT_EQ(connect->text(), "Connect");
    EXPECT_FALSE(connect->isDefault());
    EXPECT_TRUE(connect->isEnabled());
    for (int id : {IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY, IDC_CHANGE_FIRMWARE}) {
        auto* change = qobject_cast<QPushButton*>(controls.at(id));
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->text(), "Change");
        // The change buttons start disabled, while Connect above starts enabled.
        EXPECT_FALSE(change->isEnabled());
    }

    auto* address = qobject_cast<QLineEdit*>(controls.at(IDC_ADDRESS));
    ASSERT_NE(address, nullptr);
    EXPECT_TRUE(address->isReadOnly());
    // The mask drops the vertical alignment, which the same value carries and which is not tested
    // here.
    EXPECT_EQ(address->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // A read-only field still takes the focus by Tab and by click, so its text can be reached from
    // the keyboard.
    EXPECT_EQ(address->focusPolicy(), Qt::StrongFocus);

    auto* log = qobject_cast<QPlainTextEdit*>(controls.at(IDC_LOG));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->isReadOnly());
    EXPECT_EQ(log->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Both bars are always shown, so the area left for text does not change as lines are added.
    EXPECT_EQ(log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(DialogBuilder, AboutBoxHasItsPictureTextsAndDefaultOk) {
    QDialog dialog;
    const DialogControls controls = BuildDialog(dialog, kAboutBoxTemplate);
    EXPECT_EQ(dialog.windowTitle(), "About KestaKeyboardUpdate");
    auto* ok = qobject_cast<QPushButton*>(controls.at(IDOK));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());

    QStringList texts;
    bool hasPicture = false;
    // The picture and the texts share one object name; a label that holds a pixmap is taken as the
    // picture, the others by their text.
    for (QLabel* label : dialog.findChildren<QLabel*>("IDC_STATIC")) {
        if (!label->pixmap().isNull())
            hasPicture = true;
        else
            texts << label->text();
    }
    EXPECT_TRUE(hasPicture);
    EXPECT_TRUE(texts.contains("KestaKeyboardUpdate, Version 1.0"));
}

} // namespace
