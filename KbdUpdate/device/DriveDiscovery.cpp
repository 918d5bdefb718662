// SPDX-License-Identifier: MIT
#include "device/DriveDiscovery.h"

#include "device/VolumeEnumeration.h"

PFN_ENUMERATE_VOLUMES g_pfnEnumerateVolumes = EnumerateMountedVolumes;

std::string FindKeyboardDrive(const std::vector<MountedVolume>& volumes) {
    std::string result;
    // Every volume is looked at: with several keyboards the last one wins.
    for (const MountedVolume& volume : volumes) {
        if (volume.label && *volume.label == kKeyboardVolumeLabel)
            result = volume.rootPath;
    }
    return result;
}

std::string FindKeyboardDrive() {
    return FindKeyboardDrive(g_pfnEnumerateVolumes());
}
