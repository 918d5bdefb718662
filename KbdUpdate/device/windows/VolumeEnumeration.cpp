// SPDX-License-Identifier: MIT
// Windows: the drive letters A to Z in order, each with the label its volume reports;
// network drives are left out, as network mounts are on Linux, and so are drives made
// with `subst`, as bind mounts are.
// A drive without a volume in it (an empty card reader, a CD drive without a disc) is
// not ready and passed over; the system must not ask the user to insert a disk while
// we only look.
#include "device/VolumeEnumeration.h"

#include "device/windows/Drives.h"
#include "device/windows/WideText.h"

#include <utility>
#include <windows.h>

std::optional<std::uint64_t> FileSystemAt(const std::string& rootPath) {
    const QuietDriveErrors quiet;
    const std::optional<VolumeInformation> volume = ReadVolumeInformation(rootPath);
    if (!volume)
        return std::nullopt;
    return volume->serial;
}

std::optional<std::string> ReadBlockDeviceLabel(const std::string& devicePath) {
    std::optional<VolumeInformation> volume = ReadVolumeInformation(devicePath);
    if (!volume)
        return std::nullopt;
    return std::move(volume->label);
}

std::vector<MountedVolume> EnumerateMountedVolumes() {
    const QuietDriveErrors quiet;
    std::vector<MountedVolume> volumes;
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!(drives & (DWORD{1} << (letter - 'A'))))
            continue;
        const std::string root = std::string(1, letter) + ":\\";
        // A network drive is never the keyboard, whatever its share is called: the
        // keyboard is a disk plugged into this computer. Its label is not even asked
        // for, which could wait on the network.
        if (GetDriveTypeW(WideFromUtf8(root).c_str()) == DRIVE_REMOTE)
            continue;
        // A folder of the keyboard's volume put on a drive letter reports the volume's
        // label and serial, but its VARARIVE.SYS is whatever file of that name the
        // folder holds.
        if (SubstFolder(letter))
            continue;
        // A label that cannot be read is a drive that is not ready.
        if (std::optional<VolumeInformation> volume = ReadVolumeInformation(root))
            volumes.push_back({root, std::move(volume->label), {}, volume->serial});
    }
    return volumes;
}
