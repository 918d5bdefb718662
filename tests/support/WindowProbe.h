// SPDX-License-Identifier: MIT
// Reading and driving the main window the way a user would, for the tests with the
// keyboard model and with the simulated keyboard alike.
#pragma once

#include "ModalBox.h"
#include "ui/KestaKeyboardUpdateDlg.h"

#include <QString>
#include <QStringList>
#include <ostream>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

QPlainTextEdit* LogView(const CKestaKeyboardUpdateDlg& dlg);
// The log's lines as shown, stamps included.
QStringList LogLines(const CKestaKeyboardUpdateDlg& dlg);
// The log's lines without their "HH:MM:SS: " stamps; a line without a stamp fails
// the current test.
std::vector<std::string> LogMessages(const CKestaKeyboardUpdateDlg& dlg);
// The last of them, "" while the log is empty.
std::string LastLogMessage(const CKestaKeyboardUpdateDlg& dlg);

QLineEdit* Field(const CKestaKeyboardUpdateDlg& dlg, int id);
QString FieldText(const CKestaKeyboardUpdateDlg& dlg, int id);
QPushButton* Button(const CKestaKeyboardUpdateDlg& dlg, int id);
QString ButtonText(const CKestaKeyboardUpdateDlg& dlg, int id);
bool IsEnabled(const CKestaKeyboardUpdateDlg& dlg, int id);
// Clicks a button of the window; returns when its handler has.
void Click(const CKestaKeyboardUpdateDlg& dlg, int id);

// Answers the file dialog with this path.
ModalBoxes::Action ChooseFile(const std::string& path);

// The cursor the program sets over all its windows: Qt::WaitCursor while a handler holds
// them, Qt::ArrowCursor where it sets none and each widget shows its own.
Qt::CursorShape ProgramCursor();

// QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
