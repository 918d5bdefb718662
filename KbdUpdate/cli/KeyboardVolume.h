// SPDX-License-Identifier: MIT
// Which volume a run talks to: the one --drive names, or the keyboard volume found by
// its label.
#pragma once

#include "cli/ToolError.h"
#include "core/Connection.h"
#include "device/DriveDiscovery.h"

#include <string>
#include <variant>
#include <vector>

// The mounted volumes labelled VUZODEVODOZ, in mount-table order.
std::vector<MountedVolume> KeyboardVolumes();

// The volume mounted at this mount point, as the volume list has it (its root path
// '/'-terminated; "E:\" on Windows), or why the tool is not to use it: no volume is
// mounted there (ErrorKind::noKeyboard).
std::variant<MountedVolume, ToolError> MountedRootAt(const std::string& mountPoint);

// ConnectTo for the volume --drive names: a mailbox that another user owns is closed
// again before anything is sent, and why is returned (RefuseForeignMailbox).
std::variant<ConnectOutcome, ToolError>
ConnectToNamedVolume(const MountedVolume& volume, OperationReport& report, CFileException* error);

// The mount point of a root path: without its '/', except for "/" itself.
std::string MountPointOf(const std::string& rootPath);
