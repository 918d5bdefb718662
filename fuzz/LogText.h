// The main window's activity log as the fuzz targets read it.
#pragma once

#include <QString>
#include <QStringList>

class CKestaKeyboardUpdateDlg;

// Empties the log and stamps every later line with one fixed time.
void ResetLog(CKestaKeyboardUpdateDlg& dlg);
// Everything the log shows.
QString LogText(const CKestaKeyboardUpdateDlg& dlg);
// What the log shows after ResetLog once exactly these messages were added: each on a
// line of its own behind its stamp. Characters such as line breaks inside a message
// show as the log's text document shows them.
QString ExpectedLogText(const QStringList& messages);
