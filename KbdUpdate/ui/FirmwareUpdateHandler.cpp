// SPDX-License-Identifier: MIT
// The Change button beside "Firmware version:": switches the keyboard to write mode,
// asks for the image file and has the core write it. A request to close the window
// meanwhile waits for the end.
#include "ui/KestaKeyboardUpdateDlg.h"

#include "core/FirmwareUpdate.h"
#include "core/WriteMode.h"

#include <QFile>
#include <QFileDialog>
#include <utility>

namespace {

// The chosen file's full path, or an empty string when the user cancelled.
QString AskForImagePath(QWidget& owner) {
    QFileDialog dialog(&owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A typed name of a file that is not there is accepted and then fails to open,
    // which the log reports with the path.
    dialog.setFileMode(QFileDialog::AnyFile);
    // The second filter shows "*.*" and, as users expect of it, lists every file.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters({QStringLiteral("*.bin (*.bin)"), QStringLiteral("*.* (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {
    if (!SwitchToWriteMode(m_report))
        return;
    const QString path = AskForImagePath(*this);
    if (path.isEmpty())
        return;

    // A request to close the window waits for the end of the run, so that the writing
    // is never cut short and the log shows the whole run.
    struct CloseWaits {
        explicit CloseWaits(CKestaKeyboardUpdateDlg& window) : dlg(window) {
            dlg.m_bWritingFlash = true;
        }
        ~CloseWaits() {
            dlg.m_bWritingFlash = false;
            if (std::exchange(dlg.m_bCloseDeferred, false))
                dlg.done(dlg.m_deferredResult);
        }
        CKestaKeyboardUpdateDlg& dlg;
    } closeWaits(*this);
    UpdateFirmwareFromFile(QFile::encodeName(path).toStdString(), m_report);
}

void CKestaKeyboardUpdateDlg::done(int result) {
    if (m_bWritingFlash) {
        m_bCloseDeferred = true;
        m_deferredResult = result;
        return;
    }
    QDialog::done(result);
}
