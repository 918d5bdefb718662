// SPDX-License-Identifier: MIT
// The type of the filesystem mounted at a volume's root ("vfat", "FAT32", ...), as the
// system names it, for a session record's description of the volume.
#pragma once

#include <optional>
#include <string>

// rootPath as MountedVolume has it; nothing when the system does not say.
std::optional<std::string> FileSystemTypeAt(const std::string& rootPath);
