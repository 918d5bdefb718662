// SPDX-License-Identifier: MIT
#include "cli/OutcomeErrors.h"

#include "cli/InfoFieldNames.h"

// Translates what an operation returned into the run's error, with nullopt for a run that has
// none. The two read checks look at the same DeviceInfoRead and name only the first value missing;
// the two outcome checks pass on the message the operation composed and choose the error kind.
std::optional<ToolError> ModuleReadError(const DeviceInfoRead& read) {
    if (const FirmwareModule* module = read.FirstUnreadModule())
        return ToolError{ErrorKind::deviceError, std::string(module->failureLine)};
    return std::nullopt;
}

std::optional<ToolError> UnreadValueError(const DeviceInfoRead& read) {
    // The name comes from the inText column, which gives for example "The keyboard's battery
    // capacity could not be read."
    if (const std::optional<InfoField> field = read.FirstUnread())
        return ToolError{ErrorKind::deviceError, "The keyboard's " +
                                                     std::string(NamesOf(*field).inText) +
                                                     " could not be read."};
    return std::nullopt;
}

std::optional<ToolError> ChangeError(const ChangeOutcome& outcome) {
    switch (outcome.result) {
    case ChangeOutcome::done:
        return std::nullopt;
    // A refused entry is the user's to correct, hence invalidInput; the two failures below count
    // as the device's.
    case ChangeOutcome::refused:
        return ToolError{ErrorKind::invalidInput, outcome.message};
    case ChangeOutcome::writeModeFailed:
    case ChangeOutcome::changeFailed:
        return ToolError{ErrorKind::deviceError, outcome.message};
    }
    return std::nullopt;
}

std::optional<ToolError> FirmwareError(const FirmwareOutcome& outcome) {
    switch (outcome.result) {
    case FirmwareOutcome::done:
    // A cancelled update is no error, so it ends like a finished one here.
    case FirmwareOutcome::cancelled:
        return std::nullopt;
    case FirmwareOutcome::imageRefused:
    case FirmwareOutcome::writeModeFailed:
    case FirmwareOutcome::fileOpenFailed:
    case FirmwareOutcome::eraseFailed:
    case FirmwareOutcome::pageFailed:
        return ToolError{ErrorKind::deviceError, outcome.message};
    }
    return std::nullopt;
}
