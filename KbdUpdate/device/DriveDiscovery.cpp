// SPDX-License-Identifier: MIT
#include "device/DriveDiscovery.h"

#include "device/VolumeEnumeration.h"

// Picks the keyboard's volume from a list obtained through this replaceable pointer. Nothing is
// cached: each call without a list enumerates afresh, so its answer can change between calls.
PFN_ENUMERATE_VOLUMES g_pfnEnumerateVolumes = EnumerateMountedVolumes;

std::optional<MountedVolume> FindKeyboardVolume(const std::vector<MountedVolume>& volumes) {
    std::optional<MountedVolume> result;
    // Every volume is looked at: with several keyboards the last one wins.
    for (const MountedVolume& volume : volumes) {
        // A volume with an unreadable label is passed over.
        if (volume.label && *volume.label == kKeyboardVolumeLabel)
            result = volume;
    }
    return result;
}

std::optional<MountedVolume> FindKeyboardVolume() {
    // The result is a copy and outlives the temporary list.
    return FindKeyboardVolume(g_pfnEnumerateVolumes());
}

std::string FindKeyboardDrive() {
    const std::optional<MountedVolume> keyboard = FindKeyboardVolume();
    return keyboard ? keyboard->rootPath : std::string();
}
