// SPDX-License-Identifier: MIT
// The main window: Connect/Disconnect, the keyboard's information, the three
// Change buttons and the activity log.
#pragma once

#include "res/CloseRequests.h"
#include "ui/DialogBuilder.h"
#include "ui/MainWindowReport.h"

#include <QDialog>
#include <QIcon>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSessionManager;

class CKestaKeyboardUpdateDlg : public QDialog {
    Q_OBJECT

public:
    explicit CKestaKeyboardUpdateDlg(QWidget* parent = nullptr);
    ~CKestaKeyboardUpdateDlg() override;

    // Button handlers; the buttons reach them through the handler guard.
    void OnBnClickedConnect();
    void OnBnClickedChangeAddress();
    void OnBnClickedChangeBattery();
    void OnBnClickedChangeFirmware();
    // Commands of the window menu (the About item).
    void OnSysCommand(unsigned id);

    // Appends one time-stamped line to the activity log. The message is 8-bit text.
    void AddLog(const std::string& message);

    // A control of the window by its id, or nullptr.
    QWidget* GetDlgItem(int id) const;

    // The clock AddLog stamps its lines with; tests install a fixed one.
    using LogClock = std::time_t (*)();
    void SetLogClock(LogClock clock) { m_logClock = clock; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void ConnectHandlers();
    // Runs a handler inside the handler guard, unless the flash is being written.
    void Guarded(const std::function<void()>& handler);
    void OnCommitDataRequest(QSessionManager& manager) const;
    void AddWindowMenuItems(QMenu& menu);

    DialogControls m_controls;
    QIcon m_hIcon;
    QPushButton* m_btnConnect = nullptr;
    QPlainTextEdit* m_editLog = nullptr;
    LogClock m_logClock = nullptr;
    // What the keyboard operations report is shown through it; it changes the Connect
    // button.
    friend class MainWindowReport;
    MainWindowReport m_report{*this};

    // Firmware update (FirmwareUpdateHandler.cpp): while the flash is written the
    // handlers return at once, and a request to close the window or to quit waits until
    // the writing has ended; it is dropped when the keyboard was left erased.
public:
    void done(int result) override;

private:
    CloseRequests<int> m_closeRequests{[this](int result) { QDialog::done(result); }};
};
