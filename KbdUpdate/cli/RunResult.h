// SPDX-License-Identifier: MIT
// What a run of the tool ends with: everything the output shows.
#pragma once

#include "cli/ToolError.h"
#include "cli/ToolReport.h"
#include "core/Diagnosis.h"
#include "device/DriveDiscovery.h"

#include <optional>
#include <string>
#include <vector>

struct RunResult {
    std::string command;              // "" when the command line did not name one
    std::optional<std::string> drive; // the mount point talked to
    // The mailbox was opened: the five values are part of the output.
    bool connected = false;
    InfoValues values;
    // The capacity in mAh as last read, for the JSON number beside the shown text.
    std::optional<int> batteryCapacityMah;
    std::vector<std::string> log;
    std::vector<MountedVolume> volumes; // what list found
    std::optional<Diagnosis> diagnosis; // what doctor found
    std::optional<ToolError> error;
    // The error is on stderr already (a box is shown when it comes).
    bool errorShown = false;
};
