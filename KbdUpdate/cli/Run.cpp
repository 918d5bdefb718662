// SPDX-License-Identifier: MIT
#include "cli/Run.h"

#include "cli/InputCheck.h"
#include "cli/InterruptHold.h"
#include "cli/KeyboardVolume.h"
#include "core/Changes.h"
#include "core/Connection.h"
#include "core/FirmwareUpdate.h"
#include "core/WriteMode.h"
#include "device/CFile.h"

#include <exception>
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

// The window's button after Connect: the change and the refresh that follows it.
void MakeChange(const Invocation& invocation, ToolReport& report) {
    switch (invocation.command) {
    case Command::setAddress:
        ChangeAddress(invocation.argument, report);
        break;
    case Command::setCapacity:
        ChangeBatteryCapacity(invocation.argument, report);
        break;
    case Command::flash:
        // Write mode first; the window asks for the file in between.
        if (SwitchToWriteMode(report))
            UpdateFirmwareFromFile(invocation.argument, report);
        break;
    case Command::list:
    case Command::info:
        break;
    }
}

// Connects as the window's Connect does, to the volume --drive names or to the one
// found by its label. Fills in the drive, or why there is none.
bool ConnectForRun(const Invocation& invocation, ToolReport& report, RunResult& result) {
    CFileException error(CFileException::none, 0, {});
    ConnectOutcome outcome{ConnectOutcome::noKeyboard, {}};
    if (invocation.drive) {
        std::variant<std::string, ToolError> found = MountedRootAt(*invocation.drive);
        if (auto* notMounted = std::get_if<ToolError>(&found)) {
            result.error = std::move(*notMounted);
            return false;
        }
        outcome.rootPath = std::get<std::string>(found);
        outcome.result = ConnectTo(outcome.rootPath, report, &error)
                             ? ConnectOutcome::connected
                             : ConnectOutcome::mailboxUnavailable;
    } else {
        outcome = Connect(report, &error);
    }
    if (!outcome.rootPath.empty())
        result.drive = MountPointOf(outcome.rootPath);
    if (outcome.result == ConnectOutcome::mailboxUnavailable) {
        // A mount point given by hand without the mailbox file is no keyboard volume;
        // a volume with the keyboard's label is one, whatever keeps its mailbox closed.
        const bool notKeyboard = invocation.drive && error.m_cause == CFileException::fileNotFound;
        result.error =
            ToolError{notKeyboard ? ErrorKind::noKeyboard : ErrorKind::mailboxUnavailable,
                      error.Description()};
    }
    // Without a keyboard, Connect has logged its failure line and shown its box, which
    // the report turns into this run's error.
    return outcome.result == ConnectOutcome::connected;
}

// Opens the mailbox (the refresh of Connect), makes the change and closes the mailbox.
void TalkToKeyboard(const Invocation& invocation, ToolReport& report, RunResult& result) {
    report.ExpectRefresh();
    try {
        if (!ConnectForRun(invocation, report, result))
            return;
        if (invocation.command != Command::info) {
            report.ExpectRefresh();
            MakeChange(invocation, report);
        }
    } catch (const std::exception& failure) {
        // A device error of a read escapes the refresh as CFileException, described
        // with the system's reason.
        result.error = ToolError{ErrorKind::deviceError, failure.what()};
    }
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

    ToolReport report(invocation.quiet);
    TalkToKeyboard(invocation, report, result);

    result.log = report.LogLines();
    if (!result.error) {
        result.error = report.Failure();
        result.errorShown = report.FailureShown();
    }
    if (InterruptReceived())
        result.error = ToolError{ErrorKind::interrupted,
                                 "Interrupted; held until the firmware writing had ended."};
    return result;
}

} // namespace

RunResult Run(const Invocation& invocation) {
    if (invocation.command == Command::list)
        return ListKeyboards(invocation);
    return RunOnKeyboard(invocation);
}
