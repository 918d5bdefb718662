// The battery capacity Change button: asks for the capacity in mAh and stores it
// in units of 10 mAh.
#include "CapacityConversion.h"
#include "CommandBlock.h"
#include "DeviceInfo.h"
#include "InputBox.h"
#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "MessageBox.h"
#include "WriteMode.h"
#include "resource.h"

#include <string>

namespace {

constexpr int kMinCapacityMah = 10;
constexpr int kMaxCapacityMah = 2550;
constexpr int kMahPerUnit = 10;

} // namespace

void CKestaKeyboardUpdateDlg::OnBnClickedChangeBattery() {
    const std::string initial = std::to_string(unsigned{g_batteryCapacity} * kMahPerUnit);
    CInputBox box("Enter value", "Capacity (10 - 2550) [mAh]:", initial, this);
    if (box.DoModal() != IDOK)
        return;

    const std::string entry = box.GetValue();
    const std::int32_t capacityMah = ParseLeadingInt32(entry);
    if (capacityMah < kMinCapacityMah || capacityMah > kMaxCapacityMah) {
        ShowMessageBox(*this, "Required values: 10 - 2550", "Error");
        return;
    }
    if (!SwitchToWriteMode(*this))
        return;

    BuildSetBatteryCapacity(g_command, static_cast<std::uint8_t>(capacityMah / kMahPerUnit));
    if (!g_pfnWriteBlock(g_command)) {
        constexpr char kFailure[] = "ERROR! Battery capacity not changed!";
        ShowMessageBox(*this, kFailure, "Error!");
        AddLog(kFailure);
        return;
    }
    // The refresh comes first here, so its lines stand above the success line, which
    // quotes the entry as typed.
    RefreshDeviceInfo();
    AddLog("Battery capacity succesfully changed to " + entry + "!");
}
