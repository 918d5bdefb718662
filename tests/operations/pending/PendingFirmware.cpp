// TEMPORARY, test-only: the firmware Change handler is not on main yet, and the main
// window refers to it. Compiled only while operations/FirmwareUpdate.cpp is missing;
// delete this file once it has landed.
#include "KestaKeyboardUpdateDlg.h"

void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {}
void CKestaKeyboardUpdateDlg::WriteFirmware(CFile&) {}
