// SPDX-License-Identifier: MIT
// The Change button beside "Firmware version:": the core runs the update and asks the
// window for the image file, which the window's file dialog answers. A request to
// close the window or to quit meanwhile waits for the end, and is dropped when the
// keyboard was left erased.
#include "ui/KestaKeyboardUpdateDlg.h"

#include "core/FirmwareUpdate.h"
#include "res/StringTable.h"
#include "res/resource.h"
#include "ui/WaitCursor.h"

#include <QFile>
#include <QFileDialog>

namespace {

// The string table's filter, pairs of shown text and pattern each ended by '|', as
// Qt's name filters "shown (pattern)". The pattern "*.*" lists every file, as users
// expect of it, also the names without a dot that Qt's "*.*" would hide.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = QString::fromLocal8Bit(filter).split(u'|', Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& pattern = parts[i + 1];
        filters.append(parts[i] + QStringLiteral(" (") +
                       (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern) + u')');
    }
    return filters;
}

// The chosen file's full path, 8-bit as the system names files, or nothing when the
// user cancelled.
std::optional<std::string> AskForImagePath(QWidget& owner) {
    // The user picks the file with the normal cursor.
    const WaitCursorPause choosing;
    QFileDialog dialog(&owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A typed name of a file that is not there is accepted and then fails to open,
    // which the log reports with the path.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The list shows each filter's own text only.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(NameFilters(LoadResourceString(IDS_FIRMWARE_FILTER)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
}

} // namespace

void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {
    // A request to close the window or to quit waits for the end of the run, so that
    // the writing is never cut short and the log shows the whole run. It is carried out
    // only when the keyboard was not left erased: after a failed erase or page, or a
    // device error that ended the run, it is dropped, and the window stays with its log
    // and fields so that the user sees the failure and can write the image again. (While
    // the file dialog is open the window takes no request at all; a quit request
    // reaches the window as a close request.)
    CloseRequestHold hold(m_closeRequests);
    const WaitCursor wait;
    if (!ChangeFirmware([this] { return AskForImagePath(*this); }, m_report).LeftErased())
        hold.CarryOutAtEnd();
}

void CKestaKeyboardUpdateDlg::done(int result) {
    m_closeRequests.Request(result);
}
