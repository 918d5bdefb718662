// SPDX-License-Identifier: MIT
// The platform's list of mounted volumes with their labels.
#pragma once

#include "device/DriveDiscovery.h"

#include <cstdint>
#include <optional>
#include <string>

// Mounted filesystems in mount-table order, each where its own root is mounted: a bind
// mount of a directory inside one is not listed.
std::vector<MountedVolume> EnumerateMountedVolumes();

// The filesystem mounted at this root path now, as MountedVolume::fileSystem names it,
// or nullopt when the path cannot be looked at. For a volume the list could not
// identify (on Linux, one that is no block device's), when the user named it.
std::optional<std::uint64_t> FileSystemAt(const std::string& rootPath);

// Reads the filesystem label straight from a block device; nullopt when the device
// cannot be probed or carries no label.
std::optional<std::string> ReadBlockDeviceLabel(const std::string& devicePath);
