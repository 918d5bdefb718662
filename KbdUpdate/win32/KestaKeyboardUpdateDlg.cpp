// SPDX-License-Identifier: MIT
#include "win32/KestaKeyboardUpdateDlg.h"

#include "core/Changes.h"
#include "core/Connection.h"
#include "device/windows/WideText.h"
#include "res/ButtonHandlers.h"
#include "res/StringTable.h"
#include "win32/AboutDlg.h"
#include "win32/AppIcon.h"
#include "win32/InputBox.h"
#include "win32/WaitCursor.h"

#include <commctrl.h>

namespace {

// Enter in the log is OK, as anywhere outside a button. A multi-line edit takes every
// key from the dialog, and without a default button it would do nothing with Enter.
LRESULT CALLBACK LogKeys(HWND log, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR) {
    if (message == WM_KEYDOWN && wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
        SendMessageW(GetParent(log), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(log));
        return 0;
    }
    return DefSubclassProc(log, message, wParam, lParam);
}

bool IsPushButton(HWND window) {
    wchar_t windowClass[16] = {};
    GetClassNameW(window, windowClass, 16);
    return lstrcmpiW(windowClass, WC_BUTTONW) == 0 &&
           (GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON;
}

} // namespace

CKestaKeyboardUpdateDlg::CKestaKeyboardUpdateDlg()
    : Dialog(kMainWindowTemplate), m_hIcon(LoadAppIcon()) {}

BOOL CKestaKeyboardUpdateDlg::OnInitDialog() {
    m_btnConnect = GetDlgItem(IDC_CONNECT);
    m_editLog = GetDlgItem(IDC_LOG);
    // The log keeps every line: an edit control holds 32K characters unless told
    // otherwise.
    SendMessageW(m_editLog, EM_SETLIMITTEXT, 0, 0);
    SetWindowSubclass(m_editLog, LogKeys, 0, 0);
    if (HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE)) {
        const std::string aboutText = LoadResourceString(IDS_ABOUTBOX);
        if (!aboutText.empty()) {
            AppendMenuW(systemMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(systemMenu, MF_STRING, IDM_ABOUTBOX, WideFromUtf8(aboutText).c_str());
        }
    }
    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    // The focus goes to the first tab stop, Connect.
    return TRUE;
}

void CKestaKeyboardUpdateDlg::OnCommand(int id, int notifyCode) {
    if (id == IDOK) {
        // Enter on a focused button presses it; anywhere else it ends the window.
        if (HWND focus = GetFocus(); IsChild(m_hWnd, focus) && IsPushButton(focus)) {
            OnCommand(GetDlgCtrlID(focus), BN_CLICKED);
            return;
        }
        Done(id);
        return;
    }
    if (id == IDCANCEL) {
        Done(id);
        return;
    }
    // While the flash is written no handler runs: the window is disabled then, but a
    // command posted by another program or an accessibility tool still arrives through
    // the message processing between pages, and its handler would build a block in
    // g_command in the middle of the update.
    if (notifyCode != BN_CLICKED || m_closeRequests.Held())
        return;
    for (const auto& [button, handler] : kButtonHandlers<CKestaKeyboardUpdateDlg>)
        if (button == id) {
            m_report.UserActed();
            (this->*handler)();
            return;
        }
}

std::optional<INT_PTR> CKestaKeyboardUpdateDlg::OnMessage(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_SYSCOMMAND:
        return OnSysCommand(static_cast<UINT>(wParam)) ? std::optional<INT_PTR>(0) : std::nullopt;
    case WM_PAINT:
        return OnPaint() ? std::optional<INT_PTR>(0) : std::nullopt;
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_QUERYDRAGICON:
        return reinterpret_cast<INT_PTR>(m_hIcon);
    case DM_GETDEFID:
        // No button is the default: Enter outside a button is OK and ends the window,
        // and a button clicked before does not become Enter's target.
        return 0;
    default:
        return std::nullopt;
    }
}

// The About item; every other command of the system menu is the system's. A posted
// About during the flash would hold the pages up until its box was closed.
bool CKestaKeyboardUpdateDlg::OnSysCommand(UINT id) {
    if ((id & 0xFFF0) != IDM_ABOUTBOX)
        return false;
    if (m_closeRequests.Held())
        return true;
    m_report.UserActed();
    CAboutDlg about;
    about.DoModal(m_hWnd);
    return true;
}

// A sign-out, shutdown or restart asks first. Between the erase and the last page it
// would end the program with the keyboard erased: the window refuses, and Windows
// shows the reason the pages gave it.
BOOL CKestaKeyboardUpdateDlg::OnQueryEndSession() const {
    return m_report.WritingPages() ? FALSE : TRUE;
}

// The minimised window shows the icon, centred; otherwise the system paints.
bool CKestaKeyboardUpdateDlg::OnPaint() {
    if (!IsIconic(m_hWnd))
        return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT client;
    GetClientRect(m_hWnd, &client);
    const int x = (client.right - client.left - cxIcon + 1) / 2;
    const int y = (client.bottom - client.top - cyIcon + 1) / 2;
    if (m_hIcon)
        DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
    return true;
}

void CKestaKeyboardUpdateDlg::OnBnClickedConnect() {
    const WaitCursor wait(m_hWnd);
    OnConnect(m_report);
}

void CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress() {
    CInputBox box(LoadResourceString(IDS_INPUT_CAPTION), LoadResourceString(IDS_ADDRESS_PROMPT),
                  AddressEntryFromCache());
    if (box.DoModal(m_hWnd) != IDOK)
        return;
    const WaitCursor wait(m_hWnd);
    ChangeAddress(box.GetValue(), m_report);
}

void CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery() {
    CInputBox box(LoadResourceString(IDS_INPUT_CAPTION), LoadResourceString(IDS_CAPACITY_PROMPT),
                  CapacityEntryFromCache());
    if (box.DoModal(m_hWnd) != IDOK)
        return;
    const WaitCursor wait(m_hWnd);
    ChangeBatteryCapacity(box.GetValue(), m_report);
}
