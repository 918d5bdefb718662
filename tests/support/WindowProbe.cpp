// SPDX-License-Identifier: MIT
#include "WindowProbe.h"

#include "res/resource.h"

#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

// The cast gives null for a control of another class; LogLines relies on the log being a
// QPlainTextEdit.
QPlainTextEdit* LogView(const CKestaKeyboardUpdateDlg& dlg) {
    return qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(IDC_LOG));
}

// Splitting an empty text would give one empty line, so an empty log is answered separately and
// counts as no lines.
QStringList LogLines(const CKestaKeyboardUpdateDlg& dlg) {
    const QString text = LogView(dlg)->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Gives one message for each log line, so the size also serves as the log's length.
std::vector<std::string> LogMessages(const CKestaKeyboardUpdateDlg& dlg) {
    std::vector<std::string> messages;
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: "));
    for (QString line : LogLines(dlg)) {
        line.remove(QLatin1Char('\r'));
        EXPECT_TRUE(stamp.match(line).hasMatch()) << line.toStdString();
        // The stamp with its colon and space is 10 characters: "14:03:07: Connected." leaves
        // "Connected.". A shorter line gives an empty message, and the count still holds.
        messages.push_back(line.mid(10).toStdString());
    }
    return messages;
}

std::string LastLogMessage(const CKestaKeyboardUpdateDlg& dlg) {
    const std::vector<std::string> messages = LogMessages(dlg);
    return messages.empty() ? std::string() : messages.back();
}

QLineEdit* Field(const CKestaKeyboardUpdateDlg& dlg, int id) {
    return qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
}

QString FieldText(const CKestaKeyboardUpdateDlg& dlg, int id) {
    return Field(dlg, id)->text();
}

QPushButton* Button(const CKestaKeyboardUpdateDlg& dlg, int id) {
    return qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
}

QString ButtonText(const CKestaKeyboardUpdateDlg& dlg, int id) {
    return Button(dlg, id)->text();
}

bool IsEnabled(const CKestaKeyboardUpdateDlg& dlg, int id) {
    return dlg.GetDlgItem(id)->isEnabled();
}

// The press and release are delivered within the call, not queued for the event loop.
void Click(const CKestaKeyboardUpdateDlg& dlg, int id) {
    QTest::mouseClick(dlg.GetDlgItem(id), Qt::LeftButton);
}

// The path is captured by value, because the action runs after this call has returned.
ModalBoxes::Action ChooseFile(const std::string& path) {
    return [path](QWidget& box) {
        auto* dialog = qobject_cast<QFileDialog*>(&box);
        auto* name = box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Refuses a window that is not a file dialog, or one without Qt's own name field, which a
        // native dialog would lack.
        if (!dialog || !name)
            return false;
        // As typed into the name field: selectFile() loses names the filter hides.
        name->setText(QString::fromStdString(path));
        // What the Open button does; QFileDialog keeps its override protected.
        static_cast<QDialog*>(dialog)->accept();
        return true;
    };
}

Qt::CursorShape ProgramCursor() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}
