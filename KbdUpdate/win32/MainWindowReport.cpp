// SPDX-License-Identifier: MIT
#include "win32/MainWindowReport.h"

#include "device/windows/WideText.h"
#include "res/InfoFieldControls.h"
#include "res/StringTable.h"
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MessageBox.h"
#include "win32/MessagePump.h"
#include "win32/ProgressDialog.h"

#include <commctrl.h>
#include <stdexcept>
#include <system_error>

namespace {

// What Windows shows for the program in its list of programs that hold up a shutdown
// or sign-out, which the window refuses while the pages are written.
constexpr wchar_t kSessionEndBlockReason[] = L"Writing keyboard firmware";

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

// The window, still hidden, or null when it cannot be made: the pages are written all
// the same then, only the display is missing.
std::unique_ptr<CProgressDialog> MakeProgressWindow(HWND mainWindow) {
    auto progress = std::make_unique<CProgressDialog>();
    try {
        progress->Create(mainWindow);
    } catch (const std::system_error&) {
        return nullptr;
    }
    return progress;
}

} // namespace

MainWindowReport::MainWindowReport(CKestaKeyboardUpdateDlg& window) : m_window(window) {}

MainWindowReport::~MainWindowReport() = default;

void MainWindowReport::Log(const std::string& message) {
    m_window.AddLog(message);
}

void MainWindowReport::Box(BoxKind kind, const std::string& caption, const std::string& text) {
    const WaitCursorPause answering;
    ShowMessageBox(m_window.m_hWnd, text,
                   kind == BoxKind::noKeyboard ? ApplicationName() : caption);
}

void MainWindowReport::ShowField(InfoField field, const std::string& text) {
    if (!SetDlgItemTextW(m_window.m_hWnd, ControlOfField(field), WideFromUtf8(text).c_str()))
        throw std::logic_error("the main window has no information field " +
                               std::to_string(ControlOfField(field)));
}

void MainWindowReport::ConnectionChanged(bool connected) {
    SetWindowTextW(
        m_window.m_btnConnect,
        WideFromUtf8(LoadResourceString(connected ? IDS_DISCONNECT : IDS_CONNECT)).c_str());
    for (int id : kChangeButtons)
        EnableWindow(m_window.GetDlgItem(id), connected);
}

void MainWindowReport::FirmwareWriting(bool writing) {
    EnableWindow(m_window.m_btnConnect, !writing);
    // Made before the erase, so that only showing it comes between the erase and the
    // first page: making a window takes as long as writing a few hundred pages.
    if (writing)
        m_progress = MakeProgressWindow(m_window.m_hWnd);
    else
        m_progress.reset();
}

void MainWindowReport::PagesStarted(std::uint32_t) {
    m_writingPages = true;
    m_allPagesWritten = false;
    m_barCursor.emplace();
    m_taskbar.Show(0);
    // Only the text of the list: the refusal holds without it.
    ShutdownBlockReasonCreate(m_window.m_hWnd, kSessionEndBlockReason);
    EnableWindow(m_window.m_hWnd, FALSE);
    if (m_progress) {
        PlaceProgressWindow(m_progress->m_hWnd, m_window.m_hWnd);
        ShowWindow(m_progress->m_hWnd, SW_SHOW);
    }
    m_pace.Restart();
}

void MainWindowReport::PageWritten(const PageProgress& progress) {
    m_allPagesWritten = progress.pagesWritten == progress.pageCount;
    const PagePace::Due due =
        m_pace.AfterPage(progress, std::chrono::milliseconds(GetTickCount64()));
    if (m_progress) {
        m_progress->SetPos(progress.percent);
        if (due.redraw) {
            m_progress->DrawBar();
            m_taskbar.Show(progress.percent);
        }
    }
    if (due.events) {
        // Keeps both windows painted and answers the system's questions, a session end
        // among them. The main window is disabled, and its handlers return at once while
        // the flash is written, so none can use the command buffer.
        ProcessPendingMessages(m_progress ? m_progress->m_hWnd : nullptr);
    }
}

void MainWindowReport::PagesEnded() {
    EnableWindow(m_window.m_hWnd, TRUE);
    m_progress.reset();
    ShutdownBlockReasonDestroy(m_window.m_hWnd);
    m_taskbar.End(!m_allPagesWritten);
    m_barCursor.reset();
    m_writingPages = false;
}
