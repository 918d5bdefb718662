// SPDX-License-Identifier: MIT
// KestaKeyboardUpdate.exe: the main window, run modally; the program ends when it
// closes. The mailbox file, if still open, is closed when the program's globals are
// destroyed after WinMain returns; nothing is sent to the keyboard then.
#include "win32/KestaKeyboardUpdateDlg.h"
#include "win32/MessageBox.h"

#include <commctrl.h>
#include <exception>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Registers the common controls' window classes, the progress bar's among them.
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    try {
        CKestaKeyboardUpdateDlg dlg;
        dlg.DoModal(nullptr);
    } catch (const std::exception& error) {
        // The window could not be made: nothing else can show what went wrong.
        ShowMessageBox(nullptr, error.what(), ApplicationName(), MB_ICONSTOP);
        return 1;
    }
    return 0;
}
