// SPDX-License-Identifier: MIT
#include "device/linux/BlockDevices.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace {

// Answers questions about block devices from three sources: libmount's mount table, udev's
// by-label links and a libblkid probe of the superblock. The lookups stand alone, except that
// ProbeValue reads from a probe that ProbeSuperblock has already run. A lookup that fails comes
// back as null or nullopt.
constexpr char kByLabelDir[] = "/dev/disk/by-label";

// udev writes characters that are unsafe in a file name as \xHH.
std::string DecodeUdevName(std::string_view name) {
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // "A\x20B" has six characters: at i = 1 the digits "20" give a space, i moves to 4 and the
        // loop steps on to "B".
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex(name.substr(i + 2, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
            // Both characters have to be hex digits; otherwise the backslash is kept as ordinary
            // text.
            if (end == hex.c_str() + 2) {
                decoded += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        decoded += name[i];
    }
    return decoded;
}

} // namespace

TablePtr ReadMountTable() {
    TablePtr table(mnt_new_table());
    if (!table || mnt_table_parse_mtab(table.get(), nullptr) != 0)
        return nullptr;
    return table;
}

std::optional<std::string> LabelFromUdevLinks(dev_t device) {
    std::error_code error;
    // With the error code, a directory that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(kByLabelDir, error)) {
        struct stat target {};
        // stat follows the link to the device node, whose st_rdev is the device it stands for;
        // st_dev would be the file system holding the node.
        if (::stat(entry.path().c_str(), &target) == 0 && S_ISBLK(target.st_mode) &&
            target.st_rdev == device)
            return DecodeUdevName(entry.path().filename().string());
    }
    return std::nullopt;
}

std::optional<dev_t> MountedBlockDevice(const char* source, const char* target) {
    struct stat sourceInfo {};
    struct stat targetInfo {};
    // A tmpfs that names /dev/sdb1 as its source has a st_dev of its own, which differs from the
    // st_rdev of /dev/sdb1, so it is turned down here.
    if (!source || !target || ::stat(source, &sourceInfo) != 0 || !S_ISBLK(sourceInfo.st_mode) ||
        ::stat(target, &targetInfo) != 0 || sourceInfo.st_rdev != targetInfo.st_dev)
        return std::nullopt;
    return sourceInfo.st_rdev;
}

ProbePtr ProbeSuperblock(const std::string& devicePath) {
    ProbePtr probe(blkid_new_probe_from_filename(devicePath.c_str()));
    if (!probe)
        return nullptr;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL | BLKID_SUBLKS_TYPE);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return nullptr;
    return probe;
}

std::optional<std::string> ProbeValue(blkid_probe probe, const char* name) {
    const char* value = nullptr;
    size_t length = 0;
    if (blkid_probe_lookup_value(probe, name, &value, &length) != 0 || !value)
        return std::nullopt;
    return std::string(value);
}
