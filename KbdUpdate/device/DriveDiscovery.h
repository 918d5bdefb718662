// SPDX-License-Identifier: MIT
// Finding the keyboard's update-mode volume by its label.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr char kKeyboardVolumeLabel[] = "VUZODEVODOZ";

struct MountedVolume {
    std::string rootPath;             // mount point followed by '/'
    std::optional<std::string> label; // empty when the label could not be read
    std::string device{};             // the block device mounted there, if known
    // The filesystem the enumeration saw mounted there (Linux: its device number, the
    // mount point's st_dev; Windows: the volume serial), if known. The mailbox is
    // opened on this filesystem only, whatever is mounted at the root path by then.
    std::optional<std::uint64_t> fileSystem{};
};

using PFN_ENUMERATE_VOLUMES = std::vector<MountedVolume> (*)();
// The platform's enumeration by default; tests may install their own list.
extern PFN_ENUMERATE_VOLUMES g_pfnEnumerateVolumes;

// The last volume (in scan order) labelled exactly VUZODEVODOZ, or nothing.
std::optional<MountedVolume> FindKeyboardVolume(const std::vector<MountedVolume>& volumes);
std::optional<MountedVolume> FindKeyboardVolume();
// The root path of FindKeyboardVolume(), or "".
std::string FindKeyboardDrive();
