// SPDX-License-Identifier: MIT
// Finding the keyboard's update-mode volume by its label.
#pragma once

#include <optional>
#include <string>
#include <vector>

inline constexpr char kKeyboardVolumeLabel[] = "VUZODEVODOZ";

struct MountedVolume {
    std::string rootPath;             // mount point followed by '/'
    std::optional<std::string> label; // empty when the label could not be read
    std::string device{};             // the block device mounted there, if known
};

using PFN_ENUMERATE_VOLUMES = std::vector<MountedVolume> (*)();
// The platform's enumeration by default; tests may install their own list.
extern PFN_ENUMERATE_VOLUMES g_pfnEnumerateVolumes;

// Root path of the last volume (in scan order) labelled exactly VUZODEVODOZ, or "".
std::string FindKeyboardDrive(const std::vector<MountedVolume>& volumes);
std::string FindKeyboardDrive();
