// SPDX-License-Identifier: MIT
#include "ui/InputBox.h"
#include "ModalBox.h"
#include "res/resource.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>

namespace {

// What the box showed when it came up.
struct Shown {
    QString caption;
    QString prompt;
    QString value;
    // What a screen reader announces for the value field.
    QString valueName;
    QString focus;
    bool okIsDefault = false;
};

// What is left after the box closed: the code from DoModal and the value read from the object
// afterwards, next to the snapshot taken while it was open.
struct Outcome {
    int result;
    std::string value;
    Shown shown;
};

// Finds the field by its object name and gives null when there is no such child, so the tests
// depend on the box naming its edit field IDC_VALUE.
QLineEdit* ValueField(QWidget& box) {
    return box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"));
}

// Runs a box with the given initial value; `answer` edits and closes it.
Outcome RunBox(const std::string& initial, ModalBoxes::Action answer) {
    CInputBox box("Enter value", "Address (5 characters):", initial, nullptr);
    Shown shown;
    ModalBoxes boxes;
    // Must be set before DoModal, which does not return until the box closes; the lambda runs
    // while the box is open and may use the locals by reference because they outlive that call.
    boxes.Answer([&](QWidget& widget) {
        shown.caption = widget.windowTitle();
        shown.prompt = widget.findChild<QLabel*>(QStringLiteral("IDC_PROMPT"))->text();
        shown.value = ValueField(widget)->text();
        if (QAccessibleInterface* field = QAccessible::queryAccessibleInterface(ValueField(widget)))
            shown.valueName = field->text(QAccessible::Name);
        if (QWidget* focus = QApplication::focusWidget())
            shown.focus = focus->objectName();
        shown.okIsDefault = widget.findChild<QPushButton*>(QStringLiteral("IDOK"))->isDefault();
        // Runs last, so that the snapshot holds the initial state and not the edits that the
        // answer makes.
        return answer(widget);
    });
    const int result = box.DoModal();
    // EXPECT rather than ASSERT, since a fatal assertion can only return from a void function.
    EXPECT_EQ(boxes.Seen().size(), 1u);
    return {result, box.GetValue(), shown};
}

// Replaces the field's text as a paste would (QTest types ASCII keys only).
ModalBoxes::Action EnterThenOk(const QString& text) {
    // Captures the text by value: the returned action runs after this call is over.
    return [text](QWidget& box) {
        QLineEdit* field = ValueField(box);
        field->selectAll();
        // Replaces the selection, so an empty text deletes the old value: KBD01 becomes an empty
        // field.
        field->insert(text);
        return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
    };
}

TEST(InputBox, ShowsCaptionPromptAndInitialValueWithTheFocusOnOk) {
    const Outcome outcome = RunBox("KBD01", ModalBoxes::PressButtonText(QStringLiteral("OK")));

    EXPECT_EQ(outcome.shown.caption, "Enter value");
    EXPECT_EQ(outcome.shown.prompt, "Address (5 characters):");
    EXPECT_EQ(outcome.shown.value, "KBD01");
    EXPECT_EQ(outcome.shown.valueName, "Address (5 characters):");
    EXPECT_EQ(outcome.shown.focus, "IDOK");
    EXPECT_TRUE(outcome.shown.okIsDefault);
}

TEST(InputBox, EnterConfirmsTheInitialValueUnchanged) {
    const std::string initial = " a\xC3\xA9 B ";

    const Outcome outcome = RunBox(initial, ModalBoxes::PressKey(Qt::Key_Return));

    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(outcome.value, initial);
}

TEST(InputBox, AZeroByteEndsTheShownValueAndOkReturnsTheShorterText) {
    // The explicit length 5 keeps the zero byte and DE in the string; without it the constructor
    // would stop at AB.
    const Outcome outcome =
        RunBox(std::string("AB\0DE", 5), ModalBoxes::PressButtonText(QStringLiteral("OK")));

    EXPECT_EQ(outcome.shown.value, "AB");
    EXPECT_EQ(outcome.result, IDOK);
    EXPECT_EQ(outcome.value, "AB");
}

TEST(InputBox, OkReturnsTheTextExactlyAsTyped) {
    const Outcome emptied = RunBox("KBD01", EnterThenOk(QString()));
    EXPECT_EQ(emptied.result, IDOK);
    EXPECT_EQ(emptied.value, "");

    // \xE9 is one UTF-16 unit in the field and must come back as the two UTF-8 bytes C3 A9.
    const Outcome typed = RunBox("KBD01", EnterThenOk(QStringLiteral("  aB c\xE9 ")));
    EXPECT_EQ(typed.result, IDOK);
    EXPECT_EQ(typed.value, "  aB c\xC3\xA9 ") << "untrimmed, case kept, in the locale's bytes";
}

struct CancelCase {
    const char* name;
    ModalBoxes::Action action;
};

class InputBoxCancel : public testing::TestWithParam<CancelCase> {};

TEST_P(InputBoxCancel, ReturnsCancelAndKeepsTheInitialValue) {
    const ModalBoxes::Action close = GetParam().action;
    const Outcome outcome = RunBox("KBD01", [close](QWidget& box) {
        // Changes the field first, so that a cancelled box which handed back the edited text would
        // fail the value check.
        ValueField(box)->setText(QStringLiteral("typed"));
        return close(box);
    });

    EXPECT_EQ(outcome.result, IDCANCEL);
    EXPECT_EQ(outcome.value, "KBD01");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, InputBoxCancel,
    testing::Values(CancelCase{"CancelButton",
                               ModalBoxes::PressButtonText(QStringLiteral("Cancel"))},
                    CancelCase{"Escape", ModalBoxes::PressKey(Qt::Key_Escape)},
                    CancelCase{"CloseBox", ModalBoxes::CloseWindow()}),
    [](const testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

} // namespace
