// SPDX-License-Identifier: MIT
// AddLog: the only writer of the activity log.
#include "win32/KestaKeyboardUpdateDlg.h"

#include "core/LogStamp.h"
#include "device/windows/WideText.h"

namespace {

// Replaces the empty selection at the caret, keeping no undo record.
void InsertAtCaret(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

void CKestaKeyboardUpdateDlg::AddLog(const std::string& message) {
    // Only appends: the existing text is never read back or rewritten, so each call
    // costs the same however long the log has grown.
    HWND log = GetDlgItem(IDC_LOG);
    const int length = GetWindowTextLengthW(log);
    // Gives up any selection the user made.
    SendMessageW(log, EM_SETSEL, length, length);
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
    if (length != 0)
        InsertAtCaret(log, L"\r\n");
    InsertAtCaret(log,
                  WideFromUtf8(FormatLogStamp(m_logClock ? m_logClock() : std::time(nullptr))));
    InsertAtCaret(log, WideFromUtf8(message));
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
}
