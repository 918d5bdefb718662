// TEMPORARY, test-only: stand-ins for main window members that the operations land
// later (operations/DeviceInfo.cpp, ChangeAddress.cpp, ChangeBattery.cpp,
// FirmwareUpdate.cpp). Delete this file as soon as they are on main.
#include "CommandBlock.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "resource.h"

#include <QLineEdit>

void CKestaKeyboardUpdateDlg::RefreshDeviceInfo() {
    BuildGetBatteryCapacity(g_command);
    if (g_pfnWriteBlock(g_command))
        g_pfnReadBlock(g_command);
}

void CKestaKeyboardUpdateDlg::ClearDeviceInfo() {
    for (int id : {IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION, IDC_UPDATER_VERSION})
        qobject_cast<QLineEdit*>(GetDlgItem(id))->clear();
}

void CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress() {}
void CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery() {}
void CKestaKeyboardUpdateDlg::OnBnClickedChangeFirmware() {}
void CKestaKeyboardUpdateDlg::WriteFirmware(CFile&) {}
