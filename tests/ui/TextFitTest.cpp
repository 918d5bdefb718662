// SPDX-License-Identifier: MIT
// Nothing is clipped at any font size: a larger desktop font (or a scaled screen that
// picks a larger one) leaves every text readable and every control inside its window.
#include "ui/DialogBuilder.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace {

// Builds each dialog at several font sizes and measures whether its texts fit. TextFit takes a
// template and a point size, sets the font on an empty QDialog, lets BuildDialog fill it and then
// looks at the direct children. Labels are compared with the plain width of their text, buttons
// with the room the style leaves inside the frame. The dialog is not shown by the test; the
// geometry after the build is what counts.
int TextWidth(const QWidget& widget, const QString& text) {
    return widget.fontMetrics().horizontalAdvance(text);
}

// Room that the style leaves for a button's text inside its frame.
int ButtonTextRoom(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    return button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
}

class TextFit : public ::testing::TestWithParam<std::tuple<const DialogTemplate*, int>> {};

TEST_P(TextFit, EveryTextShowsWholeAndEveryControlStaysInTheWindow) {
    const auto [dialogTemplate, pointSize] = GetParam();
    QDialog dialog;
    QFont font = dialog.font();
    // Set before BuildDialog, so that the controls are created under the font being tested.
    font.setPointSize(pointSize);
    dialog.setFont(font);
    BuildDialog(dialog, *dialogTemplate);

    // Direct children only: geometry() is relative to the parent, so a nested widget's could not
    // be compared with the dialog's own rectangle.
    for (QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(widget->objectName().toStdString());
        EXPECT_TRUE(dialog.rect().contains(widget->geometry()))
            << "control at " << widget->x() << "," << widget->y() << " size " << widget->width()
            << "x" << widget->height() << " in a window of " << dialog.width() << "x"
            << dialog.height();
        // The cast gives null for other widgets, and a label without text has nothing to clip.
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_GE(label->width(), TextWidth(*label, label->text()));
            EXPECT_GE(label->height(), label->fontMetrics().height());
        }
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            SCOPED_TRACE(button->text().toStdString());
            EXPECT_GE(ButtonTextRoom(*button), TextWidth(*button, button->text()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFit,
                         ::testing::Combine(::testing::Values(&kMainWindowTemplate,
                                                              &kAboutBoxTemplate),
                                            ::testing::Values(8, 9, 12, 16)),
                         [](const auto& info) {
                             // Joins the template's id name and the size, ending in _12pt for
                             // example, to tell the 2 x 4 = 8 runs apart.
                             return std::string(std::get<0>(info.param)->idName) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "pt";
                         });

} // namespace
