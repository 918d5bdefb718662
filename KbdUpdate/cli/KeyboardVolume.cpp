// SPDX-License-Identifier: MIT
#include "cli/KeyboardVolume.h"

#include "cli/MailboxOwner.h"
#include "device/Mailbox.h"
#include "device/VolumeEnumeration.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

std::vector<MountedVolume> KeyboardVolumes() {
    std::vector<MountedVolume> keyboards;
    for (MountedVolume& volume : g_pfnEnumerateVolumes())
        if (volume.label == kKeyboardVolumeLabel)
            keyboards.push_back(std::move(volume));
    return keyboards;
}

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

// Compared as paths, not as text: "E:\" and "E:/" are the same root, a root path ends
// in a separator where a real path does not, and a drive letter is the same drive in
// either case ("e:" is how users often write it; the volume list has "E:\").
bool SameDirectory(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::filesystem::path first = (a / "").lexically_normal();
    const std::filesystem::path second = (b / "").lexically_normal();
    return SameIgnoringCase(first.root_name().string(), second.root_name().string()) &&
           first.root_directory() == second.root_directory() &&
           first.relative_path() == second.relative_path();
}

} // namespace

std::variant<MountedVolume, ToolError> MountedRootAt(const std::string& mountPoint) {
    // The volume list names mount points by their real paths.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(mountPoint, error);
    if (error)
        return ToolError{ErrorKind::noKeyboard, mountPoint + ": " + error.message()};
    const std::vector<MountedVolume> volumes = g_pfnEnumerateVolumes();
    // Of several mounts at one place, the last one is what the path shows.
    const auto mounted =
        std::ranges::find_if(volumes.rbegin(), volumes.rend(), [&](const MountedVolume& volume) {
            return SameDirectory(volume.rootPath, real);
        });
    if (mounted == volumes.rend())
        return ToolError{ErrorKind::noKeyboard, mountPoint + " is not a mounted volume."};
    MountedVolume volume = *mounted;
    // A volume the list could not identify (a FUSE filesystem has no block device) is
    // taken as the path the user named shows it.
    if (!volume.fileSystem)
        volume.fileSystem = FileSystemAt(volume.rootPath);
    return volume;
}

std::variant<ConnectOutcome, ToolError>
ConnectToNamedVolume(const MountedVolume& volume, OperationReport& report, CFileException* error) {
    if (!OpenMailbox(volume, error))
        return ConnectOutcome{ConnectOutcome::mailboxUnavailable, volume.rootPath, std::nullopt};
    if (std::optional<ToolError> refusal = RefuseForeignMailbox(g_mailboxFile)) {
        g_mailboxFile.Close();
        return std::move(*refusal);
    }
    return ConnectOverOpenMailbox(volume, report);
}

std::string MountPointOf(const std::string& rootPath) {
    if (rootPath.size() > 1 && rootPath.back() == '/')
        return rootPath.substr(0, rootPath.size() - 1);
    return rootPath;
}
