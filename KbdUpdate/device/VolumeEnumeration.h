// SPDX-License-Identifier: MIT
// The platform's list of mounted volumes with their labels.
#pragma once

#include "device/DriveDiscovery.h"

#include <optional>
#include <string>

// Mounted filesystems in mount-table order, each where its own root is mounted: a bind
// mount of a directory inside one is not listed.
std::vector<MountedVolume> EnumerateMountedVolumes();

// Reads the filesystem label straight from a block device; nullopt when the device
// cannot be probed or carries no label.
std::optional<std::string> ReadBlockDeviceLabel(const std::string& devicePath);
