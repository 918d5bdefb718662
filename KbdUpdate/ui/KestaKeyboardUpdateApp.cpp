#include "KestaKeyboardUpdateApp.h"

#include "KestaKeyboardUpdateDlg.h"

CKestaKeyboardUpdateApp::CKestaKeyboardUpdateApp(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool CKestaKeyboardUpdateApp::InitInstance() {
    CKestaKeyboardUpdateDlg dlg;
    dlg.exec();
    return false;
}
