// TEMPORARY, test-only: stand-ins for main window members that the operations land
// later (operations/DeviceInfo.cpp, ChangeAddress.cpp, ChangeBattery.cpp,
// FirmwareUpdate.cpp). Delete this file as soon as they are on main.
#include "CommandBlock.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "resource.h"

#include <QLineEdit>

void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {}
void CKestaKeyboardUpdateDlg::WriteFirmware(CFile&) {}
