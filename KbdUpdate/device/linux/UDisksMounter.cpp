// SPDX-License-Identifier: MIT
// Linux: UDisks2 mounts the volume, as the desktop's file manager does. The desktop's
// policy lets the user at the seat mount removable drives without root, and UDisks2
// picks the mount point (/media/USER/LABEL) and the options.
#include "device/VolumeMounter.h"

#include "device/linux/SystemBus.h"
#include "device/linux/UDisksFilesystems.h"

namespace {

// The keyboard's volume, as UDisks2 names its filesystem type.
constexpr char kFatType[] = "vfat";
constexpr char kAlreadyMounted[] = "org.freedesktop.UDisks2.Error.AlreadyMounted";

// An sd-bus error that is freed when it goes.
struct BusError {
    BusError() = default;
    ~BusError() { sd_bus_error_free(&error); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;

    sd_bus_error error = SD_BUS_ERROR_NULL;
};

// Whether the filesystem is mounted now, by this call or by somebody who was faster.
// Where it got mounted is not taken from the answer: the caller looks for the volume.
bool Mount(sd_bus* bus, const std::string& objectPath) {
    // Connecting is a quick step that both the window and the command-line tool take,
    // the latter also in scripts and over ssh: a password prompt from polkit would
    // stall it where nobody answers. Where the policy wants a password, the user mounts
    // the drive as before.
    BusError error;
    const int result = sd_bus_call_method(bus, kUDisksService, objectPath.c_str(),
                                          kUDisksFilesystemInterface, "Mount", &error.error,
                                          nullptr, "a{sv}", 1, "auth.no_user_interaction", "b", 1);
    return result >= 0 || sd_bus_error_has_name(&error.error, kAlreadyMounted);
}

} // namespace

bool MountUnmountedVolume(const std::string& label) {
    const BusPtr bus = OpenSystemBus();
    if (!bus)
        return false;
    for (const UDisksFilesystem& filesystem : ListUDisksFilesystems(bus.get())) {
        if (filesystem.mounted || filesystem.label != label || filesystem.type != kFatType)
            continue;
        if (Mount(bus.get(), filesystem.objectPath))
            return true;
    }
    return false;
}
