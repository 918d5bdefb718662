// SPDX-License-Identifier: MIT
// The filesystems UDisks2 knows of, on the system bus. UDisks2 reads every block
// device as root, so it knows labels that an ordinary user cannot read from the
// device, and it mounts removable drives for the user at the seat.
#pragma once

#include <string>
#include <sys/types.h>
#include <systemd/sd-bus.h>
#include <vector>

struct UDisksFilesystem {
    std::string objectPath;
    dev_t device = 0;     // the block device's number
    std::string label;    // "" when the filesystem has none
    std::string type;     // as UDisks2 detected it, e.g. "vfat"; "" when unknown
    bool mounted = false; // mounted anywhere
};

// Every block device with a filesystem on it. Empty when UDisks2 is not on the bus,
// refuses, or answers with something unreadable.
std::vector<UDisksFilesystem> ListUDisksFilesystems(sd_bus* bus);

inline constexpr char kUDisksService[] = "org.freedesktop.UDisks2";
inline constexpr char kUDisksFilesystemInterface[] = "org.freedesktop.UDisks2.Filesystem";
