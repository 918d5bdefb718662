// SPDX-License-Identifier: MIT
// What the operations' outcomes make of a run: the error that decides the exit status
// and the JSON "error", taken from what each operation returned.
#pragma once

#include "cli/ToolError.h"
#include "core/Changes.h"
#include "core/FirmwareUpdate.h"

#include <optional>

// A module version that could not be read: the refresh logged its row's line.
std::optional<ToolError> ModuleReadError(const DeviceInfoRead& read);
// Any of the five values that could not be read; the address and the capacity fail
// without a word in the log, so a missing one is named here.
std::optional<ToolError> UnreadValueError(const DeviceInfoRead& read);

std::optional<ToolError> ChangeError(const ChangeOutcome& outcome);
std::optional<ToolError> FirmwareError(const FirmwareOutcome& outcome);
