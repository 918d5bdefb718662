// SPDX-License-Identifier: MIT
// The stand-in UDisks2 of tests/dbus/udisks2.py on the private bus, with one block
// device: the simulated keyboard's loop device.
#pragma once

#include "PrivateSystemBus.h"

#include <string>
#include <vector>

inline constexpr char kUDisks[] = "org.freedesktop.UDisks2";

// How the stand-in's Filesystem.Mount answers (see udisks2.py).
enum class MountAnswer {
    mounted,
    refused,           // org.freedesktop.UDisks2.Error.NotAuthorized
    alreadyMounted,    // mounts, then org.freedesktop.UDisks2.Error.AlreadyMounted
    reportedElsewhere, // mounts, then names another directory with a VARARIVE.SYS
};

struct UDisksDevice {
    std::string device; // the block device's path
    std::string label;  // IdLabel
    std::vector<std::string> mountPoints;
    MountAnswer mountAnswer = MountAnswer::mounted;
    std::string type = "vfat"; // IdType
};

void StartUDisks(PrivateSystemBus& bus, const UDisksDevice& device);

// Has the stand-in unmount the device wherever its Mount mounted it. Throws
// std::runtime_error when that fails.
void UnmountThroughUDisks(const std::string& device);
