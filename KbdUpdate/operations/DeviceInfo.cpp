#include "DeviceInfo.h"

#include "KestaKeyboardUpdateDlg.h"
#include "Mailbox.h"
#include "resource.h"

#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>

Address g_address{};
std::uint8_t g_batteryCapacity = 0;

const std::array<FirmwareModule, 3> kFirmwareModules{{
    {MODULE_MAIN, "DEVEDIDED", IDC_FW_VERSION, "ERROR! Reading main module version failed!"},
    {MODULE_BOOTLOADER, "ORVKBBOOT0", IDC_BOOT_VERSION,
     "ERROR! Reading bootloader module version failed!"},
    {MODULE_UPDATE, "ORVKBMSC", IDC_UPDATER_VERSION,
     "ERROR! Reading update module version failed!"},
}};

namespace {

constexpr std::array kInfoFieldIds{IDC_ADDRESS, IDC_BATTERY, IDC_FW_VERSION, IDC_BOOT_VERSION,
                                   IDC_UPDATER_VERSION};

void SetFieldText(const CKestaKeyboardUpdateDlg& dlg, int id, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(dlg.GetDlgItem(id));
    if (!field)
        throw std::logic_error("the main window has no information field " + std::to_string(id));
    field->setText(text);
}

// Writes the request in g_command and, when that worked, reads the reply into it.
// A device error of the read escapes and ends the refresh.
bool Exchange() {
    return g_pfnWriteBlock(g_command) && g_pfnReadBlock(g_command);
}

// The field gets the bytes as a zero-terminated 8-bit string: a zero byte ends the
// text shown there, while the cache keeps all five.
QString AddressText(const Address& address) {
    const auto end = std::ranges::find(address, std::uint8_t{0});
    return QString::fromLocal8Bit(reinterpret_cast<const char*>(address.data()),
                                  end - address.begin());
}

// The module's version as "%d.%d.%d" of its unsigned 16-bit numbers, or nothing when
// the exchange failed or another module answered.
std::optional<QString> ReadModuleVersion(const FirmwareModule& module) {
    BuildGetModuleInfo(g_command, module.selector);
    if (!Exchange())
        return std::nullopt;
    // Kept apart from g_command, which the next request overwrites.
    const ModuleInfoReply reply(g_command);
    if (!reply.TagEquals(module.expectedTag))
        return std::nullopt;
    const auto version = reply.Version();
    return QStringLiteral("%1.%2.%3").arg(version[0]).arg(version[1]).arg(version[2]);
}

} // namespace

// Five exchanges in a fixed order, none depending on another: a failed one only
// leaves its own field as it was. Address and capacity failures are silent.
void CKestaKeyboardUpdateDlg::RefreshDeviceInfo() {
    BuildGetAddress(g_command, g_address);
    if (Exchange()) {
        g_address = ReplyAddress(g_command);
        SetFieldText(*this, IDC_ADDRESS, AddressText(g_address));
    }

    BuildGetBatteryCapacity(g_command);
    if (Exchange()) {
        g_batteryCapacity = ReplyBatteryCapacity(g_command);
        SetFieldText(*this, IDC_BATTERY, QString::number(g_batteryCapacity * 10));
    }

    for (const FirmwareModule& module : kFirmwareModules) {
        if (const auto version = ReadModuleVersion(module))
            SetFieldText(*this, module.fieldId, *version);
        else
            AddLog(std::string(module.failureLine));
    }
}

// Empties the five fields; the caches keep their values.
void CKestaKeyboardUpdateDlg::ClearDeviceInfo() {
    for (int id : kInfoFieldIds)
        SetFieldText(*this, id, QString());
}
