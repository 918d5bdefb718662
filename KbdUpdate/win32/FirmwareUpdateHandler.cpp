// SPDX-License-Identifier: MIT
// The Change button beside "Firmware version:": the core's firmware Change, with the
// file dialog to choose the image. A request to close the window or to quit meanwhile
// waits for the end, and is dropped when the keyboard was left erased.
#include "win32/KestaKeyboardUpdateDlg.h"

#include "core/FirmwareUpdate.h"
#include "device/windows/WideText.h"
#include "res/StringTable.h"
#include "win32/WaitCursor.h"

#include <algorithm>
#include <commdlg.h>
#include <optional>
#include <stdexcept>

namespace {

// Room for the longest path Windows knows.
constexpr std::size_t kPathCapacity = 32768;

// The chosen file's full path, in the file layer's encoding, or nothing when the user
// cancelled. Throws when the dialog itself fails.
std::optional<std::string> AskForImagePath(const Dialog& owner) {
    // The user picks the file with the normal cursor.
    const WaitCursorPause choosing;
    std::wstring path(kPathCapacity, L'\0');
    // The string table's pairs of shown text and pattern, each part ended by '|', as
    // the dialog takes them: each part ended by a null, the list by a second one.
    std::wstring filter = WideFromUtf8(LoadResourceString(IDS_FIRMWARE_FILTER));
    std::ranges::replace(filter, L'|', L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner.m_hWnd;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    // A typed name of a file that is not there is accepted and then fails to open,
    // which the log reports with the path.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) {
        if (const DWORD error = CommDlgExtendedError())
            throw std::runtime_error("The file dialog failed (error " + std::to_string(error) +
                                     ").");
        return std::nullopt;
    }
    path.resize(path.find(L'\0'));
    // The file layer opens paths given in UTF-8, whatever the ANSI code page.
    return Utf8FromWide(path);
}

} // namespace

void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {
    // A request to close the window or to quit waits for the end of the run, so that
    // the writing is never cut short and the log shows the whole run. It is carried out
    // only when the keyboard was not left erased: after a failed erase or page, or a
    // device error that ended the run, it is dropped, and the window stays with its log
    // and fields so that the user sees the failure and can write the image again. (While
    // the file dialog or a box is open the window takes no request at all.)
    CloseRequestHold hold(m_closeRequests);
    const WaitCursor wait(m_hWnd);
    if (!ChangeFirmware([this] { return AskForImagePath(*this); }, m_report).LeftErased())
        hold.CarryOutAtEnd();
}

void CKestaKeyboardUpdateDlg::Done(INT_PTR result) {
    m_closeRequests.Request(result);
}

// A quit request taken between the pages was posted again for later; it is dropped
// with the close requests.
void CKestaKeyboardUpdateDlg::DropQueuedQuit() {
    MSG quit;
    PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}
