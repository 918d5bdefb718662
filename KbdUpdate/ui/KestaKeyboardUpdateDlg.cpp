// SPDX-License-Identifier: MIT
#include "ui/KestaKeyboardUpdateDlg.h"

#include "core/Changes.h"
#include "core/Connection.h"
#include "res/ButtonHandlers.h"
#include "res/StringTable.h"
#include "res/resource.h"
#include "ui/AboutDlg.h"
#include "ui/AppIcon.h"
#include "ui/HandlerGuard.h"
#include "ui/InputBox.h"
#include "ui/MessageBox.h"
#include "ui/WaitCursor.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSessionManager>

CKestaKeyboardUpdateDlg::CKestaKeyboardUpdateDlg(QWidget* parent)
    : QDialog(parent), m_controls(BuildDialog(*this, kMainWindowTemplate)), m_hIcon(AppIcon()),
      m_btnConnect(ControlOf<QPushButton>(m_controls, IDC_CONNECT)),
      m_editLog(ControlOf<QPlainTextEdit>(m_controls, IDC_LOG)) {
    // The log is written only by AddLog and keeps no undo record.
    m_editLog->setUndoRedoEnabled(false);
    setWindowIcon(m_hIcon);
    // The window has no default button. An auto-default button would become one:
    // the dialog makes the first of them its default when it is shown, and gives
    // that role back to it whenever the focus leaves a button. keyPressEvent lets
    // the focused button take Enter instead.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    ConnectHandlers();
    m_btnConnect->setFocus();
}

CKestaKeyboardUpdateDlg::~CKestaKeyboardUpdateDlg() = default;

void CKestaKeyboardUpdateDlg::ConnectHandlers() {
    for (const auto& [id, handler] : kButtonHandlers<CKestaKeyboardUpdateDlg>)
        connect(ControlOf<QPushButton>(m_controls, id), &QPushButton::clicked, this,
                [this, handler = handler] { Guarded([this, handler] { (this->*handler)(); }); });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            &CKestaKeyboardUpdateDlg::OnCommitDataRequest);
}

void CKestaKeyboardUpdateDlg::Guarded(const std::function<void()>& handler) {
    // While the flash is written no handler runs: the window is disabled then, but a
    // click queued before, or a signal invoked by another part of the program, still
    // arrives through the event processing between pages, and its handler would build a
    // block in g_command in the middle of the update.
    if (m_closeRequests.Held())
        return;
    m_report.UserActed();
    RunGuarded(*this, handler);
}

// A logout asks the session manager's clients first. Between the erase and the last
// page it would end the program with the keyboard erased: the window cancels it where
// the session manager lets it.
void CKestaKeyboardUpdateDlg::OnCommitDataRequest(QSessionManager& manager) const {
    if (m_report.WritingPages() && manager.allowsInteraction())
        manager.cancel();
}

QWidget* CKestaKeyboardUpdateDlg::GetDlgItem(int id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void CKestaKeyboardUpdateDlg::keyPressEvent(QKeyEvent* event) {
    // A focused push button takes Enter itself; anywhere else Enter ends the window
    // as OK does, since the window has no default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The window's own menu: the desktop's title-bar menu cannot take items of ours, so
// the window offers its commands on a right-click on its background.
void CKestaKeyboardUpdateDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("WindowMenu"));
    AddWindowMenuItems(menu);
    menu.exec(event->globalPos());
}

void CKestaKeyboardUpdateDlg::AddWindowMenuItems(QMenu& menu) {
    menu.addAction(tr("Mi&nimize"), this, &QWidget::showMinimized);
    menu.addAction(tr("&Close"), this, &QDialog::reject);
    const std::string aboutText = LoadResourceString(IDS_ABOUTBOX);
    if (aboutText.empty())
        return;
    menu.addSeparator();
    menu.addAction(QString::fromLocal8Bit(aboutText), this,
                   [this] { Guarded([this] { OnSysCommand(IDM_ABOUTBOX); }); });
}

void CKestaKeyboardUpdateDlg::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.exec();
    }
}

void CKestaKeyboardUpdateDlg::OnBnClickedConnect() {
    const WaitCursor wait;
    OnConnect(m_report);
}

void CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress() {
    CInputBox box(LoadResourceString(IDS_INPUT_CAPTION), LoadResourceString(IDS_ADDRESS_PROMPT),
                  AddressEntryFromCache(), this);
    if (box.DoModal() != IDOK)
        return;
    const WaitCursor wait;
    ChangeAddress(box.GetValue(), m_report);
}

void CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery() {
    CInputBox box(LoadResourceString(IDS_INPUT_CAPTION), LoadResourceString(IDS_CAPACITY_PROMPT),
                  CapacityEntryFromCache(), this);
    if (box.DoModal() != IDOK)
        return;
    const WaitCursor wait;
    ChangeBatteryCapacity(box.GetValue(), m_report);
}
