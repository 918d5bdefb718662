/*
 * Pins the log's clock to time zero and builds the expected text from the same clock, so ResetLog
 * must run before the messages are logged.
 */
#include "LogText.h"

#include "KestaKeyboardUpdateDlg.h"
#include "resource.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <ctime>

namespace {

std::time_t FixedClock() {
    return 0;
}

QString Stamp() {
    const std::time_t time = FixedClock();
    std::tm local{};
    localtime_r(&time, &local);
    char stamp[16];
    // strftime returns the length, here 10 characters as in "01:00:00: ", which fits the 16 bytes.
    return QString::fromLatin1(stamp, std::strftime(stamp, sizeof stamp, "%H:%M:%S: ", &local));
}

QPlainTextEdit& Log(const CKestaKeyboardUpdateDlg& dlg) {
    return *qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(IDC_LOG));
}

} // namespace

void ResetLog(CKestaKeyboardUpdateDlg& dlg) {
    dlg.SetLogClock(FixedClock);
    Log(dlg).clear();
}

QString LogText(const CKestaKeyboardUpdateDlg& dlg) {
    return Log(dlg).toPlainText();
}

QString ExpectedLogText(const QStringList& messages) {
    QStringList lines;
    // One stamp per message: "a\nb" gives a stamped "a" and then a bare "b".
    for (const QString& message : messages)
        lines << Stamp() + message;
    QTextDocument document;
    QTextCursor(&document).insertText(lines.join(QLatin1Char('\n')));
    return document.toPlainText();
}
