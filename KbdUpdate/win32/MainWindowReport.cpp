// SPDX-License-Identifier: MIT
#include "win32/MainWindowReport.h"

#include "win32/AnsiText.h"
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MessageBox.h"
#include "win32/MessagePump.h"
#include "win32/ProgressDialog.h"

#include <commctrl.h>
#include <stdexcept>
#include <system_error>

namespace {

constexpr int kChangeButtons[] = {IDC_CHANGE_ADDRESS, IDC_CHANGE_BATTERY, IDC_CHANGE_FIRMWARE};

int FieldId(InfoField field) {
    switch (field) {
    case InfoField::address:
        return IDC_ADDRESS;
    case InfoField::batteryCapacity:
        return IDC_BATTERY;
    case InfoField::firmwareVersion:
        return IDC_FW_VERSION;
    case InfoField::bootloaderVersion:
        return IDC_BOOT_VERSION;
    case InfoField::updaterVersion:
        return IDC_UPDATER_VERSION;
    }
    throw std::logic_error("unknown information field");
}

// Left edge on the main window's left edge, top edge at its vertical middle, its own
// size kept.
void PlaceProgressWindow(HWND progress, HWND mainWindow) {
    RECT main;
    RECT own;
    GetWindowRect(mainWindow, &main);
    GetWindowRect(progress, &own);
    MoveWindow(progress, main.left, main.top + (main.bottom - main.top) / 2, own.right - own.left,
               own.bottom - own.top, TRUE);
}

// The window placed and still hidden, or null when it cannot be made: the pages are
// written all the same then, only the display is missing.
std::unique_ptr<CProgressDialog> MakeProgressWindow(HWND mainWindow) {
    auto progress = std::make_unique<CProgressDialog>();
    try {
        progress->Create(mainWindow);
    } catch (const std::system_error&) {
        return nullptr;
    }
    PlaceProgressWindow(progress->m_hWnd, mainWindow);
    return progress;
}

} // namespace

MainWindowReport::MainWindowReport(CKestaKeyboardUpdateDlg& window) : m_window(window) {}

MainWindowReport::~MainWindowReport() = default;

void MainWindowReport::Log(const std::string& message) {
    m_window.AddLog(message);
}

void MainWindowReport::Box(BoxKind kind, const std::string& caption, const std::string& text) {
    ShowMessageBox(m_window.m_hWnd, text,
                   kind == BoxKind::noKeyboard ? ApplicationName() : caption);
}

void MainWindowReport::ShowField(InfoField field, const std::string& text) {
    if (!SetDlgItemTextW(m_window.m_hWnd, FieldId(field), WideFromAnsi(text).c_str()))
        throw std::logic_error("the main window has no information field " +
                               std::to_string(FieldId(field)));
}

void MainWindowReport::ConnectionChanged(bool connected) {
    SetWindowTextW(m_window.GetDlgItem(IDC_CONNECT), connected ? L"Disconnect" : L"Connect");
    for (int id : kChangeButtons)
        EnableWindow(m_window.GetDlgItem(id), connected);
}

void MainWindowReport::FirmwareWriting(bool writing) {
    EnableWindow(m_window.GetDlgItem(IDC_CONNECT), !writing);
}

void MainWindowReport::PagesStarted(std::uint32_t) {
    m_progress = MakeProgressWindow(m_window.m_hWnd);
    EnableWindow(m_window.m_hWnd, FALSE);
    if (m_progress)
        ShowWindow(m_progress->m_hWnd, SW_SHOW);
}

void MainWindowReport::PageWritten(const PageProgress& progress) {
    if (m_progress)
        SendMessageW(m_progress->m_progress, PBM_SETPOS, progress.percent, 0);
    // Keeps both windows painted; the main window is disabled, so no other handler can
    // start and use the command buffer.
    ProcessPendingMessages(m_progress ? m_progress->m_hWnd : nullptr);
}

void MainWindowReport::PagesEnded() {
    EnableWindow(m_window.m_hWnd, TRUE);
    m_progress.reset();
}
