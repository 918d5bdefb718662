// SPDX-License-Identifier: MIT
// The least a Win32 dialog program does to show a window: one modal dialog from a
// template in memory, no controls, no common controls, no resources. tests/win32/
// start-time starts it beside KestaKeyboardUpdate.exe, so that what Wine itself takes
// to start a program with a window is in both, and the ratio is the program's own share.
#include <windows.h>

namespace {

// A DLGTEMPLATE followed by its menu, class and title (UTF-16), DWORD-aligned.
struct alignas(4) MinimalTemplate {
    DLGTEMPLATE dialog = [] {
        DLGTEMPLATE dialog{};
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE;
        dialog.cx = 200;
        dialog.cy = 80;
        return dialog;
    }();
    WORD menu = 0;
    WORD windowClass = 0;
    wchar_t title[sizeof "Minimal Win32 Dialog"] = L"Minimal Win32 Dialog";
};

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return message == WM_INITDIALOG;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    static const MinimalTemplate dialogTemplate;
    return static_cast<int>(
        DialogBoxIndirectParamW(instance, &dialogTemplate.dialog, nullptr, DialogProc, 0));
}
