// SPDX-License-Identifier: MIT
// A window built from a dialog template and run by the system's dialog functions, modal
// or modeless. Derived classes handle their messages; every message runs inside the
// handler guard, so no exception reaches the system's message loops.
#pragma once

#include "res/DialogTemplate.h"
#include "win32/Win32.h"

#include <cstddef>
#include <optional>
#include <vector>

class Dialog {
public:
    explicit Dialog(const DialogTemplate& dialogTemplate);
    // A modeless window still open is destroyed with its object.
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Creates the window owned by `owner` (none: top-level), disables the owner, and
    // runs it until EndDialog: returns the result it ended with. Throws
    // std::system_error when the window cannot be created.
    INT_PTR DoModal(HWND owner);
    // Creates the window modeless, hidden unless its template says otherwise. Throws
    // std::system_error when it cannot be created.
    void Create(HWND parent);
    void DestroyWindow();

    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

    // The window while it exists, otherwise null.
    HWND m_hWnd = nullptr;

protected:
    // After the controls exist. True lets the system give the focus to the first tab
    // stop in template order.
    virtual BOOL OnInitDialog() { return TRUE; }
    // A command from a control, a menu or the keyboard. By default OK and Cancel (the
    // Enter and Escape keys, the close box) end the dialog with their id.
    virtual void OnCommand(int id, int notifyCode);
    // Any other message: a result when handled, nothing for the system's handling.
    virtual std::optional<INT_PTR> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Ends a modal dialog with this result; DoModal returns it.
    void EndDialog(INT_PTR result);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    const DialogTemplate& m_source;
    std::vector<std::byte> m_template;
};
