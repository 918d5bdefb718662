// SPDX-License-Identifier: MIT
#include "ui/KestaKeyboardUpdateApp.h"

#include "ui/KestaKeyboardUpdateDlg.h"

CKestaKeyboardUpdateApp::CKestaKeyboardUpdateApp(int& argc, char** argv)
    : QApplication(argc, argv) {
    // Lets the desktop match the window to its menu entry, for the taskbar icon.
    setDesktopFileName(QStringLiteral(KESTA_APP_ID));
}

bool CKestaKeyboardUpdateApp::InitInstance() {
    CKestaKeyboardUpdateDlg dlg;
    dlg.exec();
    return false;
}
