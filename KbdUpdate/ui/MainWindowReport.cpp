// SPDX-License-Identifier: MIT
#include "ui/MainWindowReport.h"

#include "res/InfoFieldControls.h"
#include "res/StringTable.h"
#include "res/resource.h"
#include "ui/KestaKeyboardUpdateDlg.h"
#include "ui/MessageBox.h"
#include "ui/ProgressDialog.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

namespace {

// Left edge on the main window's left edge, top edge at its vertical middle.
void PlaceProgressWindow(QWidget& progress, const QWidget& mainWindow) {
    const QRect main = mainWindow.frameGeometry();
    progress.move(main.left(), main.top() + main.height() / 2);
}

} // namespace

MainWindowReport::MainWindowReport(CKestaKeyboardUpdateDlg& window) : m_window(window) {}

MainWindowReport::~MainWindowReport() = default;

void MainWindowReport::Log(const std::string& message) {
    m_window.AddLog(message);
}

void MainWindowReport::Box(BoxKind kind, const std::string& caption, const std::string& text) {
    const WaitCursorPause answering;
    ShowMessageBox(m_window, text, kind == BoxKind::noKeyboard ? ApplicationName() : caption);
}

void MainWindowReport::ShowField(InfoField field, const std::string& text) {
    auto* edit = qobject_cast<QLineEdit*>(m_window.GetDlgItem(ControlOfField(field)));
    if (!edit)
        throw std::logic_error("the main window has no information field " +
                               std::to_string(ControlOfField(field)));
    edit->setText(QString::fromLocal8Bit(text));
}

void MainWindowReport::ConnectionChanged(bool connected) {
    m_window.m_btnConnect->setText(
        QString::fromLocal8Bit(LoadResourceString(connected ? IDS_DISCONNECT : IDS_CONNECT)));
    for (int id : kChangeButtons)
        m_window.GetDlgItem(id)->setEnabled(connected);
}

void MainWindowReport::FirmwareWriting(bool writing) {
    m_window.m_btnConnect->setEnabled(!writing);
    // Made before the erase, so that only showing it comes between the erase and the
    // first page.
    if (writing)
        m_progress = std::make_unique<CProgressDialog>(&m_window);
    else
        m_progress.reset();
}

void MainWindowReport::PagesStarted(std::uint32_t) {
    m_writingPages = true;
    m_allPagesWritten = false;
    m_barCursor.emplace();
    m_taskbar.Show(0);
    PlaceProgressWindow(*m_progress, m_window);
    m_window.setEnabled(false);
    // A disabled parent disables its child windows too; the bar should not look greyed.
    m_progress->setEnabled(true);
    m_progress->show();
    m_pace.Restart();
    m_clock.start();
}

void MainWindowReport::PageWritten(const PageProgress& progress) {
    m_allPagesWritten = progress.pagesWritten == progress.pageCount;
    const PagePace::Due due =
        m_pace.AfterPage(progress, std::chrono::milliseconds(m_clock.elapsed()));
    if (progress.percent != m_progress->GetPos()) {
        m_progress->SetPos(progress.percent);
        m_taskbar.Show(progress.percent);
    }
    if (due.redraw)
        m_progress->DrawBar();
    if (due.events) {
        // Keeps both windows painted and answers the session manager, a logout among
        // its questions. The main window is disabled, and its handlers return at once
        // while the flash is written, so none can use the command buffer.
        QCoreApplication::processEvents();
    }
}

void MainWindowReport::PagesEnded() {
    m_window.setEnabled(true);
    m_progress.reset();
    m_taskbar.End(!m_allPagesWritten);
    m_barCursor.reset();
    m_writingPages = false;
}
