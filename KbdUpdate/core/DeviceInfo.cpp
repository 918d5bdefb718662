// SPDX-License-Identifier: MIT
#include "core/DeviceInfo.h"

#include "core/OperationReport.h"
#include "device/Mailbox.h"
#include "protocol/FirmwareModules.h"

#include <algorithm>
#include <optional>
#include <string>

// Reads what the keyboard says about itself through the one shared buffer g_command: a request is
// built there, written, and its reply read over it. Each value is therefore taken out before the
// next request is built. A refresh returns what it read in a DeviceInfoRead and shows it in the
// fields as it goes, while g_address and g_batteryCapacity outlive it. The block routines have to
// be installed first, which connecting does.
Address g_address{};
std::uint8_t g_batteryCapacity = 0;

namespace {

// Writes the request in g_command and, when that worked, reads the reply into it.
bool Exchange() {
    // The && skips the read after a failed write; g_command then still holds the request, so
    // callers may decode it only on true.
    return g_pfnWriteBlock(g_command) && g_pfnReadBlock(g_command);
}

// The module's version as "%d.%d.%d" of its unsigned 16-bit numbers, or nothing when
// the exchange failed or another module answered.
std::optional<std::string> ReadModuleVersion(const FirmwareModule& module) {
    BuildGetModuleInfo(g_command, module.selector);
    if (!Exchange())
        return std::nullopt;
    // Kept apart from g_command, which the next request overwrites.
    const ModuleInfoReply reply(g_command);
    if (!reply.TagEquals(module.expectedTag))
        return std::nullopt;
    const auto version = reply.Version();
    return std::to_string(version[0]) + '.' + std::to_string(version[1]) + '.' +
           std::to_string(version[2]);
}

} // namespace

std::string AddressText(const Address& address) {
    // Without a zero byte, find gives the end and all five bytes are shown; the bytes 'A', 'B', 0,
    // 'C', 'D' give "AB".
    const auto end = std::ranges::find(address, std::uint8_t{0});
    return std::string(address.begin(), end);
}

bool DeviceInfoRead::Complete() const {
    return !FirstUnread();
}

std::optional<InfoField> DeviceInfoRead::FirstUnread() const {
    if (!address)
        return InfoField::address;
    if (!batteryCapacityMah)
        return InfoField::batteryCapacity;
    if (const FirmwareModule* module = FirstUnreadModule())
        return module->field;
    return std::nullopt;
}

const FirmwareModule* DeviceInfoRead::FirstUnreadModule() const {
    // An index loop, because moduleVersions[k] belongs to kFirmwareModules[k]; both arrays have
    // the same length by type.
    for (std::size_t k = 0; k < kFirmwareModules.size(); ++k)
        if (!moduleVersions[k])
            return &kFirmwareModules[k];
    return nullptr;
}

DeviceInfoRead RefreshDeviceInfo(OperationReport& report) {
    DeviceInfoRead read;
    BuildGetAddress(g_command, g_address);
    if (Exchange()) {
        g_address = ReplyAddress(g_command);
        read.address = g_address;
        report.ShowField(InfoField::address, AddressText(g_address));
    }

    BuildGetBatteryCapacity(g_command);
    if (Exchange()) {
        g_batteryCapacity = ReplyBatteryCapacity(g_command);
        // The product is computed as int, so the largest byte fits: 255 units give 2550 mAh.
        read.batteryCapacityMah = g_batteryCapacity * kMahPerUnit;
        report.ShowField(InfoField::batteryCapacity, std::to_string(*read.batteryCapacityMah));
    }

    for (std::size_t k = 0; k < kFirmwareModules.size(); ++k) {
        const FirmwareModule& module = kFirmwareModules[k];
        read.moduleVersions[k] = ReadModuleVersion(module);
        if (read.moduleVersions[k])
            report.ShowField(module.field, *read.moduleVersions[k]);
        else
            report.Log(std::string(module.failureLine));
    }
    return read;
}

void ClearDeviceInfo(OperationReport& report) {
    for (InfoField field : kInfoFields)
        report.ShowField(field, {});
}
