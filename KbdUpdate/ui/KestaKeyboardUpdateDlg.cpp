#include "KestaKeyboardUpdateDlg.h"

#include "AboutDlg.h"
#include "AppIcon.h"
#include "DriveDiscovery.h"
#include "HandlerGuard.h"
#include "Mailbox.h"
#include "MessageBox.h"
#include "StringTable.h"
#include "resource.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

bool g_bConnected = false;

namespace {

constexpr char kNoKeyboardText[] =
    "No Orvane Keyboard found!\n\nPlease switch Orvane Kesta keyboard to update mode and "
    "connect it to this computer using USB cable.";

constexpr int kChangeButtons[] = {IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY, IDC_CHANGE_FIRMWARE};

template <typename Control> Control* ControlOf(const DialogControls& controls, int id) {
    return qobject_cast<Control*>(controls.at(id));
}

} // namespace

CKestaKeyboardUpdateDlg::CKestaKeyboardUpdateDlg(QWidget* parent)
    : QDialog(parent), m_controls(BuildDialog(*this, kMainWindowTemplate)), m_hIcon(AppIcon()),
      m_btnConnect(ControlOf<QPushButton>(m_controls, IDC_CONNECT)),
      m_editAddress(ControlOf<QLineEdit>(m_controls, IDC_ADDRESS)),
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
    const std::pair<int, void (CKestaKeyboardUpdateDlg::*)()> handlers[] = {
        {IDC_CONNECT, &CKestaKeyboardUpdateDlg::OnBnClickedConnect},
        {IDC_CHANGE_ADDRESS, &CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress},
        {IDC_CHANGE_BATTERY, &CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery},
        {IDC_CHANGE_FIRMWARE, &CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware},
    };
    for (const auto& [id, handler] : handlers)
        connect(ControlOf<QPushButton>(m_controls, id), &QPushButton::clicked, this,
                [this, handler = handler] { Guarded(handler); });
}

void CKestaKeyboardUpdateDlg::Guarded(void (CKestaKeyboardUpdateDlg::*handler)()) {
    RunGuarded(*this, [this, handler] { (this->*handler)(); });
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
                   [this] { RunGuarded(*this, [this] { OnSysCommand(IDM_ABOUTBOX); }); });
}

void CKestaKeyboardUpdateDlg::OnSysCommand(unsigned id) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.exec();
    }
}

void CKestaKeyboardUpdateDlg::OnBnClickedConnect() {
    if (g_bConnected)
        Disconnect();
    else
        Connect();
}

void CKestaKeyboardUpdateDlg::Disconnect() {
    m_btnConnect->setText(QStringLiteral("Connect"));
    g_bConnected = false;
    EnableChangeButtons(false);
    // Nothing is sent to the keyboard. The block routines stay installed and fail
    // from now on because the file is closed.
    g_mailboxFile.Close();
    ClearDeviceInfo();
    AddLog("Disconnected.");
}

void CKestaKeyboardUpdateDlg::Connect() {
    const std::string root = FindKeyboardDrive();
    if (root.empty()) {
        AddLog("Connection failed!");
        ShowMessageBox(*this, kNoKeyboardText, ApplicationName());
        return;
    }
    // A keyboard drive whose mailbox cannot be opened (missing, held by another
    // program, read-only, not a file of the volume itself) is left alone without a
    // word, like a drive without a label.
    if (!OpenMailbox(root))
        return;
    g_pfnReadBlock = MailboxReadBlock;
    g_pfnWriteBlock = MailboxWriteBlock;
    m_btnConnect->setText(QStringLiteral("Disconnect"));
    g_bConnected = true;
    EnableChangeButtons(true);
    // Lines the refresh logs stand above "Connected."; a read error ends the handler
    // here and leaves the window connected.
    RefreshDeviceInfo();
    AddLog("Connected.");
}

void CKestaKeyboardUpdateDlg::EnableChangeButtons(bool enable) {
    for (int id : kChangeButtons)
        m_controls.at(id)->setEnabled(enable);
}
