// SPDX-License-Identifier: MIT
// Windows: the filesystem name the volume information gives for the drive.
#include "device/FileSystemType.h"

#include "device/windows/WideText.h"

#include <windows.h>

std::optional<std::string> FileSystemTypeAt(const std::string& rootPath) {
    wchar_t name[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(WideFromUtf8(rootPath).c_str(), nullptr, 0, nullptr, nullptr,
                               nullptr, name, MAX_PATH + 1))
        return std::nullopt;
    return Utf8FromWide(name);
}
