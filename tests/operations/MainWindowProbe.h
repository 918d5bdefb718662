// Reading what the main window shows: its information fields and its log.
#pragma once

#include <QString>
#include <ostream>
#include <string>
#include <vector>

class CKestaKeyboardUpdateDlg;

QString FieldText(const CKestaKeyboardUpdateDlg& dlg, int id);
// The log's messages in order, each without its time stamp.
std::vector<std::string> LogMessages(const CKestaKeyboardUpdateDlg& dlg);

// QStrings in test failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
