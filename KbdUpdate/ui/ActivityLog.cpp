// SPDX-License-Identifier: MIT
// AddLog: the only writer of the activity log.
#include "ui/KestaKeyboardUpdateDlg.h"

#include "core/LogStamp.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

void CKestaKeyboardUpdateDlg::AddLog(const std::string& message) {
    // Only appends: the existing text is never read back or rewritten, so each call
    // costs the same however long the log has grown.
    QTextCursor cursor(m_editLog->document());
    cursor.movePosition(QTextCursor::End);
    m_editLog->setTextCursor(cursor); // gives up any selection the user made
    m_editLog->ensureCursorVisible();
    if (!m_editLog->document()->isEmpty())
        cursor.insertBlock();
    const std::string stamp = FormatLogStamp(m_logClock ? m_logClock() : std::time(nullptr));
    cursor.insertText(QString::fromLatin1(stamp) + QString::fromLocal8Bit(message));
    m_editLog->setTextCursor(cursor);
    m_editLog->ensureCursorVisible();
}
