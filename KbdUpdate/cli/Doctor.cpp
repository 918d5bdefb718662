// SPDX-License-Identifier: MIT
#include "cli/Doctor.h"

#include "cli/KeyboardVolume.h"
#include "core/Diagnosis.h"
#include "device/DriveDiscovery.h"

namespace {

// The five values as the fields show them, as `info` prints them.
InfoValues ValuesOf(const DeviceInfoRead& read) {
    // A value that was not read stays empty, and the output shows it as "(not read)" or null.
    InfoValues values;
    if (read.address)
        values[static_cast<std::size_t>(InfoField::address)] = AddressText(*read.address);
    if (read.batteryCapacityMah)
        values[static_cast<std::size_t>(InfoField::batteryCapacity)] =
            std::to_string(*read.batteryCapacityMah);
    // Entry k of moduleVersions belongs to row k of kFirmwareModules, and that row's field picks
    // the slot.
    for (std::size_t k = 0; k < kFirmwareModules.size(); ++k)
        values[static_cast<std::size_t>(kFirmwareModules[k].field)] = read.moduleVersions[k];
    return values;
}

// Without a default label, a compiler that warns about unhandled enumerators points out a verdict
// added later.
std::optional<ToolError> VerdictError(Diagnosis::Verdict verdict) {
    switch (verdict) {
    case Diagnosis::answered:
        return std::nullopt;
    case Diagnosis::noKeyboard:
        return ToolError{ErrorKind::noKeyboard, std::string("No volume labelled ") +
                                                    kKeyboardVolumeLabel + " is mounted."};
    case Diagnosis::mailboxUnavailable:
        return ToolError{ErrorKind::mailboxUnavailable,
                         "The keyboard's mailbox does not open as Connect opens it."};
    case Diagnosis::noAnswer:
        return ToolError{ErrorKind::deviceError, "The keyboard does not answer every read."};
    }
    return std::nullopt;
}

} // namespace

RunResult RunDoctor(const Invocation& invocation) {
    RunResult result;
    result.command = invocation.name;
    ToolReport report(invocation.quiet);
    Diagnosis diagnosis = Diagnose(invocation.exchange, report);
    // The log is complete only after Diagnose has returned, since the diagnosis writes to this
    // report.
    result.log = report.LogLines();
    if (!diagnosis.rootPath.empty())
        result.drive = MountPointOf(diagnosis.rootPath);
    // Setting connected makes PrintText add the five value lines after the checks and
    // DiagnosisJson fill "keyboard"; otherwise that key is null.
    if (diagnosis.keyboard) {
        result.connected = true;
        result.values = ValuesOf(*diagnosis.keyboard);
        result.batteryCapacityMah = diagnosis.keyboard->batteryCapacityMah;
    }
    result.error = VerdictError(diagnosis.verdict);
    // Moved last: the root path, the values and the verdict are all taken from the diagnosis
    // above.
    result.diagnosis = std::move(diagnosis);
    return result;
}
