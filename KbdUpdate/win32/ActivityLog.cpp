// SPDX-License-Identifier: MIT
// AddLog: the only writer of the activity log.
#include "win32/KestaKeyboardUpdateDlg.h"

#include "core/LogStamp.h"
#include "device/windows/WideText.h"

#include <stdexcept>

namespace {

// Replaces the empty selection at the caret, keeping no undo record.
void InsertAtCaret(HWND edit, const std::wstring& text) {
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}

} // namespace

void CKestaKeyboardUpdateDlg::AddLog(const std::string& message) {
    // Only appends: the existing text is never read back or rewritten, so each call
    // costs the same however long the log has grown.
    HWND log = m_editLog;
    const int length = GetWindowTextLengthW(log);
    // Gives up any selection the user made.
    SendMessageW(log, EM_SETSEL, length, length);
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
    // The separator, the stamp and the message go in as one insertion: under Wine each
    // insertion lays the control out again, which takes as long as writing hundreds of
    // pages, and the log lines come between the erase and the first page.
    std::wstring line = length != 0 ? L"\r\n" : L"";
    try {
        line += WideFromUtf8(FormatLogStamp(m_logClock ? m_logClock() : std::time(nullptr)));
    } catch (const std::invalid_argument&) {
        // As the line would have been written piece by piece: the separator is there.
        InsertAtCaret(log, line);
        throw;
    }
    line += WideFromUtf8(message);
    InsertAtCaret(log, line);
    SendMessageW(log, EM_SCROLLCARET, 0, 0);
}
