// SPDX-License-Identifier: MIT
// Linux: UDisks2 mounts the volume, as the desktop's file manager does. The desktop's
// policy lets the user at the seat mount removable drives without root, and UDisks2
// picks the mount point (/media/USER/LABEL) and the options.
#include "device/VolumeMounter.h"

#include "device/linux/SystemBus.h"
#include "device/linux/UDisksFilesystems.h"

namespace {

// The mount point UDisks2 chose, or "" when it refuses.
std::string Mount(sd_bus* bus, const std::string& objectPath) {
    // Connecting is a quick step that both the window and the command-line tool take,
    // the latter also in scripts and over ssh: a password prompt from polkit would
    // stall it where nobody answers. Where the policy wants a password, the user mounts
    // the drive as before.
    const MessagePtr reply =
        CallMethod(bus, kUDisksService, objectPath.c_str(), kUDisksFilesystemInterface, "Mount",
                   "a{sv}", 1, "auth.no_user_interaction", "b", 1);
    const char* mountPoint = nullptr;
    if (!reply || sd_bus_message_read(reply.get(), "s", &mountPoint) < 0 || !mountPoint)
        return {};
    return mountPoint;
}

} // namespace

std::string MountUnmountedVolume(const std::string& label) {
    const BusPtr bus = OpenSystemBus();
    if (!bus)
        return {};
    for (const UDisksFilesystem& filesystem : ListUDisksFilesystems(bus.get())) {
        if (filesystem.mounted || filesystem.label != label)
            continue;
        std::string root = Mount(bus.get(), filesystem.objectPath);
        if (root.empty())
            continue;
        if (root.back() != '/')
            root += '/';
        return root;
    }
    return {};
}
