// The address Change button: asks for a new 5-byte address and stores it.
#include "CommandBlock.h"
#include "DeviceInfo.h"
#include "InputBox.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "MessageBox.h"
#include "WriteMode.h"
#include "resource.h"

#include <span>
#include <string>

void CKestaKeyboardUpdateDlg::OnBnClickedChangeAddress() {
    // All five cached bytes; the box shows them up to the first zero byte.
    const std::string initial(reinterpret_cast<const char*>(g_address.data()), g_address.size());
    CInputBox box("Enter value", "Address (5 characters):", initial, this);
    if (box.DoModal() != IDOK)
        return;

    // Bytes of 8-bit text, counted and sent as they are: no check of the characters.
    const std::string address = box.GetValue();
    if (address.size() != kAddressLength) {
        ShowMessageBox(*this, "Required address length: 5 characters!", "Error");
        return;
    }
    if (!SwitchToWriteMode(*this))
        return;

    BuildSetAddress(g_command,
                    std::span<const std::uint8_t, kAddressLength>(
                        reinterpret_cast<const std::uint8_t*>(address.data()), kAddressLength));
    if (!g_pfnWriteBlock(g_command)) {
        // Logged before the box, unlike the write-mode failure.
        constexpr char kFailure[] = "ERROR! Address not changed!";
        AddLog(kFailure);
        ShowMessageBox(*this, kFailure, "Error!");
        return;
    }
    AddLog("Address succesfully changed to " + address + "!");
    RefreshDeviceInfo();
}
