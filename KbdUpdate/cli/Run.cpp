// SPDX-License-Identifier: MIT
#include "cli/Run.h"

#include "cli/Doctor.h"
#include "cli/InputCheck.h"
#include "cli/InterruptHold.h"
#include "cli/KeyboardVolume.h"
#include "cli/OutcomeErrors.h"
#include "core/Changes.h"
#include "core/Connection.h"
#include "core/FirmwareUpdate.h"
#include "device/CFile.h"
#include "device/SessionRecord.h"

#include <exception>
#include <optional>
#include <utility>
#include <variant>

namespace {

RunResult ListKeyboards(const Invocation& invocation) {
    RunResult result;
    result.command = invocation.name;
    result.volumes = KeyboardVolumes();
    if (result.volumes.empty())
        result.error = ToolError{ErrorKind::noKeyboard, std::string("No volume labelled ") +
                                                            kKeyboardVolumeLabel + " is mounted."};
    return result;
}

// The first failure of a run, in the order the user met them, decides its exit status.
class FirstFailure {
public:
    void Note(std::optional<ToolError> error) {
        if (!m_error && error)
            m_error = std::move(error);
    }
    const std::optional<ToolError>& Error() const { return m_error; }

private:
    std::optional<ToolError> m_error;
};

// What a change made of the run: its failure and the refresh it ended with, if any.
struct ChangeResult {
    std::optional<ToolError> error;
    std::optional<DeviceInfoRead> refresh;
};

// The window's button after Connect: the change and the refresh that follows it.
ChangeResult MakeChange(const Invocation& invocation, ToolReport& report) {
    switch (invocation.command) {
    case Command::setAddress: {
        const ChangeOutcome outcome = ChangeAddress(invocation.argument, report);
        return {ChangeError(outcome), outcome.refresh};
    }
    case Command::setCapacity: {
        const ChangeOutcome outcome = ChangeBatteryCapacity(invocation.argument, report);
        return {ChangeError(outcome), outcome.refresh};
    }
    case Command::flash: {
        // The image named on the command line is the user's choice.
        const FirmwareOutcome outcome =
            ChangeFirmware([&] { return std::optional(invocation.argument); }, report);
        return {FirmwareError(outcome), outcome.refresh};
    }
    case Command::list:
    case Command::info:
    case Command::doctor:
        break;
    }
    return {};
}

// Connects as the window's Connect does, to the volume --drive names or to the one
// found by its label. Fills in the drive, or why there is none.
ConnectOutcome ConnectForRun(const Invocation& invocation, ToolReport& report, RunResult& result) {
    CFileException error(CFileException::none, 0, {});
    ConnectOutcome outcome{ConnectOutcome::noKeyboard, {}, std::nullopt};
    if (invocation.drive) {
        std::variant<MountedVolume, ToolError> found = MountedRootAt(*invocation.drive);
        if (auto* notMounted = std::get_if<ToolError>(&found)) {
            result.error = std::move(*notMounted);
            return outcome;
        }
        std::variant<ConnectOutcome, ToolError> connected =
            ConnectToNamedVolume(std::get<MountedVolume>(found), report, &error);
        if (auto* foreign = std::get_if<ToolError>(&connected)) {
            result.error = std::move(*foreign);
            return outcome;
        }
        outcome = std::get<ConnectOutcome>(std::move(connected));
    } else {
        outcome = Connect(report, &error);
    }
    if (!outcome.rootPath.empty())
        result.drive = MountPointOf(outcome.rootPath);
    switch (outcome.result) {
    case ConnectOutcome::connected:
        break;
    case ConnectOutcome::noKeyboard:
        // Connect has logged its failure line and shown its box.
        result.error = ToolError{ErrorKind::noKeyboard, kNoKeyboardText};
        break;
    case ConnectOutcome::mailboxUnavailable: {
        // A mount point given by hand without the mailbox file is no keyboard volume;
        // a volume with the keyboard's label is one, whatever keeps its mailbox closed.
        const bool notKeyboard = invocation.drive && error.m_cause == CFileException::fileNotFound;
        result.error =
            ToolError{notKeyboard ? ErrorKind::noKeyboard : ErrorKind::mailboxUnavailable,
                      error.Description()};
        break;
    }
    }
    return outcome;
}

// The refresh's values that the output shows beside the fields' texts.
void TakeReadValues(const DeviceInfoRead& read, RunResult& result) {
    if (read.batteryCapacityMah)
        result.batteryCapacityMah = read.batteryCapacityMah;
}

// Opens the mailbox (the refresh of Connect), makes the change and closes the mailbox.
void TalkToKeyboard(const Invocation& invocation, ToolReport& report, RunResult& result) {
    FirstFailure firstFailure;
    try {
        const ConnectOutcome connected = ConnectForRun(invocation, report, result);
        if (connected.result != ConnectOutcome::connected)
            return;
        DeviceInfoRead lastRead = *connected.refresh;
        TakeReadValues(lastRead, result);
        firstFailure.Note(ModuleReadError(lastRead));
        if (invocation.command != Command::info) {
            ChangeResult change = MakeChange(invocation, report);
            firstFailure.Note(std::move(change.error));
            if (change.refresh) {
                lastRead = *change.refresh;
                TakeReadValues(lastRead, result);
                firstFailure.Note(ModuleReadError(lastRead));
            }
        }
        // The run's last refresh is to read every value.
        firstFailure.Note(UnreadValueError(lastRead));
    } catch (const std::exception& failure) {
        // A device error of a read escapes the refresh as CFileException, described
        // with the system's reason.
        result.error = ToolError{ErrorKind::deviceError, failure.what()};
    }
    if (!result.error)
        result.error = firstFailure.Error();
    if (!g_bConnected)
        return;
    result.connected = true;
    result.values = report.Values();
    try {
        Disconnect(report);
    } catch (const std::exception& failure) {
        if (!result.error)
            result.error = ToolError{ErrorKind::deviceError, failure.what()};
    }
}

RunResult RunOnKeyboard(const Invocation& invocation) {
    RunResult result;
    result.command = invocation.name;
    if (std::optional<std::string> refusal = RefuseInput(invocation)) {
        result.error = ToolError{ErrorKind::invalidInput, std::move(*refusal)};
        return result;
    }

    if (invocation.record)
        if (std::optional<std::string> unwritable = StartSessionRecord(
                *invocation.record, {"kesta-keyboard", invocation.recordPages})) {
            result.error = ToolError{ErrorKind::recordUnwritable, std::move(*unwritable)};
            return result;
        }

    ToolReport report(invocation.quiet);
    TalkToKeyboard(invocation, report, result);
    // A record that broke off is no record: the user asked for one to hand over.
    if (std::optional<std::string> broken = SessionRecordFailure(); broken && !result.error)
        result.error = ToolError{ErrorKind::recordUnwritable, std::move(*broken)};

    result.log = report.LogLines();
    if (result.error)
        result.errorShown = report.BoxShown(result.error->message);
    if (InterruptReceived())
        result.error = ToolError{ErrorKind::interrupted,
                                 "Interrupted; held until the firmware writing had ended."};
    return result;
}

} // namespace

RunResult Run(const Invocation& invocation) {
    if (invocation.command == Command::list)
        return ListKeyboards(invocation);
    if (invocation.command == Command::doctor)
        return RunDoctor(invocation);
    return RunOnKeyboard(invocation);
}
