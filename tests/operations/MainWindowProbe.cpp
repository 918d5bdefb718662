/*
 * Reads the window's controls by id for the tests, as text without the log's time stamps. A
 * missing control, or one of another type, is recorded as a test failure and gives an empty
 * result, so the test goes on without a null pointer.
 */
#include "MainWindowProbe.h"

#include "KestaKeyboardUpdateDlg.h"
#include "resource.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// "HH:MM:SS: " in front of every message.
constexpr qsizetype kStampLength = 10;

} // namespace

QString FieldText(const CKestaKeyboardUpdateDlg& dlg, int id) {
    const auto* field = qobject_cast<const QLineEdit*>(dlg.GetDlgItem(id));
    if (!field) {
        ADD_FAILURE() << "no information field " << id;
        return {};
    }
    return field->text();
}

std::vector<std::string> LogMessages(const CKestaKeyboardUpdateDlg& dlg) {
    const auto* log = qobject_cast<const QPlainTextEdit*>(dlg.GetDlgItem(IDC_LOG));
    if (!log) {
        ADD_FAILURE() << "no log control";
        return {};
    }
    std::vector<std::string> messages;
    const QString text = log->toPlainText();
    // Splitting an empty text gives one empty piece, which would count as a message.
    if (text.isEmpty())
        return messages;
    // The stamp is 8 characters plus ": ", so "12:34:56: Connected." becomes "Connected.".
    for (const QString& line : text.split(QLatin1Char('\n')))
        messages.push_back(line.mid(kStampLength).toLocal8Bit().toStdString());
    return messages;
}
