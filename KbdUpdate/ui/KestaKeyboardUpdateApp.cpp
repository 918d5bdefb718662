// SPDX-License-Identifier: MIT
#include "ui/KestaKeyboardUpdateApp.h"

#include "device/SessionRecord.h"
#include "ui/KestaKeyboardUpdateDlg.h"
#include "ui/MessageBox.h"

CKestaKeyboardUpdateApp::CKestaKeyboardUpdateApp(int& argc, char** argv)
    : QApplication(argc, argv) {
    // Lets the desktop match the window to its menu entry, for the taskbar icon.
    setDesktopFileName(QStringLiteral(KESTA_APP_ID));
}

bool CKestaKeyboardUpdateApp::InitInstance() {
    CKestaKeyboardUpdateDlg dlg;
    // The window takes no options: a session record is asked for through the
    // environment. One that cannot be written ends the program before anything is sent.
    if (const auto unwritable = StartSessionRecordFromEnvironment(ApplicationName())) {
        ShowMessageBox(dlg, *unwritable, ApplicationName(), QMessageBox::Critical);
        m_nExitCode = 1;
        return false;
    }
    dlg.exec();
    return false;
}
