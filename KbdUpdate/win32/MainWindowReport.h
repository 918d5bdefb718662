// SPDX-License-Identifier: MIT
// The main window's side of the keyboard operations: it paints what they report, in
// the order they report it, and keeps the progress window while the pages are written.
#pragma once

#include "core/OperationReport.h"
#include "core/PagePace.h"
#include "win32/TaskbarProgress.h"
#include "win32/WaitCursor.h"

#include <memory>
#include <optional>

class CKestaKeyboardUpdateDlg;
class CProgressDialog;

class MainWindowReport : public OperationReport {
public:
    explicit MainWindowReport(CKestaKeyboardUpdateDlg& window);
    ~MainWindowReport() override;

    void Log(const std::string& message) override;
    void Box(BoxKind kind, const std::string& caption, const std::string& text) override;
    void ShowField(InfoField field, const std::string& text) override;
    void ConnectionChanged(bool connected) override;
    void FirmwareWriting(bool writing) override;
    void PagesStarted(std::uint32_t pageCount) override;
    void PageWritten(const PageProgress& progress) override;
    void PagesEnded() override;

    // From just before the first page until just after the last (or the failed one).
    bool WritingPages() const { return m_writingPages; }
    // The user acts again (a handler starts): what a failed page left on the taskbar
    // goes.
    void UserActed() { m_taskbar.UserActed(); }

private:
    CKestaKeyboardUpdateDlg& m_window;
    bool m_writingPages = false;
    // Whether the last page of the current run has been written: pages that end
    // before it failed.
    bool m_allPagesWritten = false;
    TaskbarProgress m_taskbar{m_window};
    // The bar moves while the pages are written: no wait cursor then.
    std::optional<WaitCursorPause> m_barCursor;
    // Made, hidden, once the firmware is about to be written (before the erase); shown
    // at the first page; gone just after the last page, or with the writing.
    std::unique_ptr<CProgressDialog> m_progress;
    PagePace m_pace;
};
