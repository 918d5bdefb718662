// SPDX-License-Identifier: MIT
#include "win32/Dialog.h"

#include "win32/AccessibleNames.h"
#include "win32/DialogTemplateBytes.h"
#include "win32/HandlerGuard.h"
#include "win32/StaticTextFit.h"

#include <system_error>

namespace {

// Runs a template-built window through one static procedure that finds the window's object and
// passes messages on to it. DoModal and Create hand over `this` as the creation parameter,
// WM_INITDIALOG stores it in the window, and WM_NCDESTROY clears m_hWnd, so the object can outlive
// its window. Dispatch calls the virtual handlers inside the guard and turns their optional result
// into what the system expects back.
std::system_error LastError(const char* what) {
    return {static_cast<int>(GetLastError()), std::system_category(), what};
}

LPCDLGTEMPLATEW TemplateOf(const std::vector<std::byte>& bytes) {
    return reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data());
}

// Messages whose result the dialog procedure returns directly instead of through
// DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
        return true;
    default:
        return false;
    }
}

} // namespace

Dialog::Dialog(const DialogTemplate& dialogTemplate)
    : m_source(dialogTemplate), m_template(DialogTemplateBytes(dialogTemplate)) {}

Dialog::~Dialog() {
    // The derived part is already gone here, so messages sent during the destruction reach only
    // Dialog's own handlers.
    DestroyWindow();
}

INT_PTR Dialog::DoModal(HWND owner) {
    const INT_PTR result =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), TemplateOf(m_template), owner,
                                DialogProc, reinterpret_cast<LPARAM>(this));
    // The system reports failure as -1, so EndDialog must not be given -1 as an ordinary result.
    if (result == -1)
        throw LastError("The dialog box could not be created");
    return result;
}

void Dialog::Create(HWND parent) {
    if (!CreateDialogIndirectParamW(GetModuleHandleW(nullptr), TemplateOf(m_template), parent,
                                    DialogProc, reinterpret_cast<LPARAM>(this)))
        throw LastError("The window could not be created");
}

void Dialog::DestroyWindow() {
    // Destroying sends WM_NCDESTROY, which clears m_hWnd, so a second call does nothing.
    if (m_hWnd)
        ::DestroyWindow(m_hWnd);
}

void Dialog::EndDialog(INT_PTR result) {
    ::EndDialog(m_hWnd, result);
}

void Dialog::OnCommand(int id, int) {
    if (id == IDOK || id == IDCANCEL)
        EndDialog(id);
}

std::optional<INT_PTR> Dialog::OnMessage(UINT, WPARAM, LPARAM) {
    return std::nullopt;
}

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<Dialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->m_hWnd = window;
    }
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    // Messages before WM_INITDIALOG (the font, the frame) are the system's.
    if (!dialog)
        return FALSE;
    if (message == WM_NCDESTROY) {
        dialog->m_hWnd = nullptr;
        return FALSE;
    }
    return dialog->Dispatch(message, wParam, lParam);
}

INT_PTR Dialog::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Stays empty when a handler throws: after the guard's message box the procedure then answers
    // FALSE, as for an unhandled message.
    std::optional<INT_PTR> result;
    RunGuarded(m_hWnd, [&] {
        if (message == WM_INITDIALOG) {
            FitStaticTexts(m_hWnd, m_source);
            NameControlsForScreenReaders(m_hWnd, m_source);
            result = OnInitDialog();
        } else if (message == WM_COMMAND) {
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            result = 0;
        } else
            result = OnMessage(message, wParam, lParam);
    });
    if (!result)
        return FALSE;
    // A brush returned for WM_CTLCOLORSTATIC goes back as it is; a 1 for WM_NCHITTEST is stored in
    // DWLP_MSGRESULT and TRUE reports it as handled.
    if (ReturnsResultDirectly(message))
        return *result;
    SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, *result);
    return TRUE;
}
