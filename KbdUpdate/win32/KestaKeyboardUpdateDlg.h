// SPDX-License-Identifier: MIT
// The main window (IDD_KEYBOARDUPDATE_DIALOG): Connect/Disconnect, the keyboard's
// information, the three Change buttons and the activity log. It runs modally; the
// program ends when it closes.
#pragma once

#include "res/CloseRequests.h"
#include "win32/Dialog.h"
#include "win32/MainWindowReport.h"

#include <ctime>
#include <string>

class CKestaKeyboardUpdateDlg : public Dialog {
public:
    CKestaKeyboardUpdateDlg();

    // Button handlers.
    void OnBnClickedConnect();
    void OnBnClickedChangeAddress();
    void OnBnClickedChangeBattery();
    void OnBnClickedChangeFirmware();

    // Appends one time-stamped line to the activity log. The message is 8-bit text.
    void AddLog(const std::string& message);

    // The clock AddLog stamps its lines with; tests install a fixed one.
    using LogClock = std::time_t (*)();
    void SetLogClock(LogClock clock) { m_logClock = clock; }

protected:
    BOOL OnInitDialog() override;
    void OnCommand(int id, int notifyCode) override;
    std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool OnSysCommand(UINT id);
    BOOL OnQueryEndSession() const;
    bool OnPaint();

    HICON m_hIcon;
    // Bound to their controls when the window is initialised.
    HWND m_btnConnect = nullptr;
    HWND m_editLog = nullptr;
    LogClock m_logClock = nullptr;
    // What the keyboard operations report is shown through it; it changes the Connect
    // button.
    friend class MainWindowReport;
    MainWindowReport m_report{*this};

    // Firmware update (FirmwareUpdateHandler.cpp): while the flash is written the
    // handlers return at once, and a request to close the window or to quit waits until
    // the writing has ended; it is dropped when the keyboard was left erased.
    void Done(INT_PTR result);
    static void DropQueuedQuit();
    CloseRequests<INT_PTR> m_closeRequests{[this](INT_PTR result) { EndDialog(result); },
                                           DropQueuedQuit};
};
