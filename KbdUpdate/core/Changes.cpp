// SPDX-License-Identifier: MIT
#include "core/Changes.h"

#include "core/CapacityConversion.h"
#include "core/DeviceInfo.h"
#include "core/OperationReport.h"
#include "core/WriteMode.h"
#include "device/Mailbox.h"

#include <algorithm>

std::optional<Address> AddressFromEntry(const std::string& entry) {
    // Bytes of 8-bit text, counted and sent as they are: no check of the characters.
    if (entry.size() != kAddressLength)
        return std::nullopt;
    Address address;
    std::ranges::copy(entry, address.begin());
    return address;
}

std::optional<std::uint8_t> CapacityUnitsFromEntry(const std::string& entry) {
    const std::int32_t capacityMah = ParseLeadingInt32(entry);
    if (capacityMah < kMinCapacityMah || capacityMah > kMaxCapacityMah)
        return std::nullopt;
    return static_cast<std::uint8_t>(capacityMah / kMahPerUnit);
}

std::string AddressEntryFromCache() {
    // All five cached bytes; the box shows them up to the first zero byte.
    return std::string(g_address.begin(), g_address.end());
}

std::string CapacityEntryFromCache() {
    return std::to_string(unsigned{g_batteryCapacity} * kMahPerUnit);
}

namespace {

ChangeOutcome Refuse(const std::string& refusal, OperationReport& report) {
    report.Box(BoxKind::refusal, "Error", refusal);
    return {ChangeOutcome::refused, refusal, std::nullopt};
}

ChangeOutcome WriteModeFailed() {
    return {ChangeOutcome::writeModeFailed, kWriteModeFailure, std::nullopt};
}

} // namespace

ChangeOutcome ChangeAddress(const std::string& entry, OperationReport& report) {
    const std::optional<Address> address = AddressFromEntry(entry);
    if (!address)
        return Refuse(kAddressLengthRefusal, report);
    if (!SwitchToWriteMode(report))
        return WriteModeFailed();

    BuildSetAddress(g_command, *address);
    if (!g_pfnWriteBlock(g_command)) {
        // Logged before the box, unlike the write-mode failure.
        const std::string failure = "ERROR! Address not changed!";
        report.Log(failure);
        report.Box(BoxKind::failure, "Error!", failure);
        return {ChangeOutcome::changeFailed, failure, std::nullopt};
    }
    report.Log("Address succesfully changed to " + entry + "!");
    return {ChangeOutcome::done, {}, RefreshDeviceInfo(report)};
}

ChangeOutcome ChangeBatteryCapacity(const std::string& entry, OperationReport& report) {
    const std::optional<std::uint8_t> units = CapacityUnitsFromEntry(entry);
    if (!units)
        return Refuse(kCapacityRangeRefusal, report);
    if (!SwitchToWriteMode(report))
        return WriteModeFailed();

    BuildSetBatteryCapacity(g_command, *units);
    if (!g_pfnWriteBlock(g_command)) {
        const std::string failure = "ERROR! Battery capacity not changed!";
        report.Box(BoxKind::failure, "Error!", failure);
        report.Log(failure);
        return {ChangeOutcome::changeFailed, failure, std::nullopt};
    }
    // The refresh comes first here, so its lines stand above the success line, which
    // quotes the entry as typed.
    ChangeOutcome outcome{ChangeOutcome::done, {}, RefreshDeviceInfo(report)};
    report.Log("Battery capacity succesfully changed to " + entry + "!");
    return outcome;
}
