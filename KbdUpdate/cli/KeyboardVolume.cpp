// SPDX-License-Identifier: MIT
#include "cli/KeyboardVolume.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::vector<MountedVolume> KeyboardVolumes() {
    std::vector<MountedVolume> keyboards;
    for (MountedVolume& volume : g_pfnEnumerateVolumes())
        if (volume.label == kKeyboardVolumeLabel)
            keyboards.push_back(std::move(volume));
    return keyboards;
}

std::variant<std::string, ToolError> MountedRootAt(const std::string& mountPoint) {
    // The mount table names mount points by their real paths.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(mountPoint, error);
    if (error)
        return ToolError{ErrorKind::noKeyboard, mountPoint + ": " + error.message()};
    std::string root = real.string();
    if (root.back() != '/')
        root += '/';
    const std::vector<MountedVolume> volumes = g_pfnEnumerateVolumes();
    if (std::ranges::none_of(volumes, [&](const MountedVolume& v) { return v.rootPath == root; }))
        return ToolError{ErrorKind::noKeyboard, mountPoint + " is not a mounted volume."};
    return root;
}

std::string MountPointOf(const std::string& rootPath) {
    if (rootPath.size() > 1 && rootPath.back() == '/')
        return rootPath.substr(0, rootPath.size() - 1);
    return rootPath;
}
