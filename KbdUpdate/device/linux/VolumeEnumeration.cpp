// SPDX-License-Identifier: MIT
// Linux: the mounted filesystems from the mount table (libmount), each label from
// udev's by-label links where they exist, else from UDisks2, else straight from the
// block device with libblkid. Only root can read most block devices, so without the
// link an ordinary user learns the label from UDisks2, which reads them as root.
#include "device/VolumeEnumeration.h"

#include "device/linux/SystemBus.h"
#include "device/linux/UDisksFilesystems.h"

#include <blkid/blkid.h>
#include <filesystem>
#include <libmount/libmount.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <system_error>

namespace {

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* object) const { Free(object); }
};
using ProbePtr = std::unique_ptr<std::remove_pointer_t<blkid_probe>, Deleter<blkid_free_probe>>;
using TablePtr = std::unique_ptr<libmnt_table, Deleter<mnt_unref_table>>;
using IterPtr = std::unique_ptr<libmnt_iter, Deleter<mnt_free_iter>>;

constexpr char kByLabelDir[] = "/dev/disk/by-label";

// udev writes characters that are unsafe in a file name as \xHH.
std::string DecodeUdevName(std::string_view name) {
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            const std::string hex(name.substr(i + 2, 2));
            char* end = nullptr;
            const long value = std::strtol(hex.c_str(), &end, 16);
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

// The label of the block device with this device number, from udev's links.
std::optional<std::string> LabelFromUdevLinks(dev_t device) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kByLabelDir, error)) {
        struct stat target {};
        if (::stat(entry.path().c_str(), &target) == 0 && S_ISBLK(target.st_mode) &&
            target.st_rdev == device)
            return DecodeUdevName(entry.path().filename().string());
    }
    return std::nullopt;
}

// The block device a mount really shows: its source has to be a block device whose
// number is the mounted filesystem's own. Anything may name a device as its source
// (a FUSE or tmpfs mount takes any name), and such a mount must never pass for the
// volume on that device.
std::optional<dev_t> MountedBlockDevice(const char* source, const char* target) {
    struct stat sourceInfo {};
    struct stat targetInfo {};
    if (!source || !target || ::stat(source, &sourceInfo) != 0 || !S_ISBLK(sourceInfo.st_mode) ||
        ::stat(target, &targetInfo) != 0 || sourceInfo.st_rdev != targetInfo.st_dev)
        return std::nullopt;
    return sourceInfo.st_rdev;
}

// The labels UDisks2 knows, asked for once per enumeration and only when a volume
// has no by-label link.
class UDisksLabels {
public:
    std::optional<std::string> Of(dev_t device) {
        if (!m_filesystems) {
            const BusPtr bus = OpenSystemBus();
            m_filesystems =
                bus ? ListUDisksFilesystems(bus.get()) : std::vector<UDisksFilesystem>{};
        }
        for (const UDisksFilesystem& filesystem : *m_filesystems) {
            if (filesystem.device == device && !filesystem.label.empty())
                return filesystem.label;
        }
        return std::nullopt;
    }

private:
    std::optional<std::vector<UDisksFilesystem>> m_filesystems;
};

std::string RootPathOf(std::string mountPoint) {
    if (mountPoint.empty() || mountPoint.back() != '/')
        mountPoint += '/';
    return mountPoint;
}

} // namespace

std::optional<std::uint64_t> FileSystemAt(const std::string& rootPath) {
    struct stat info {};
    if (::stat(rootPath.c_str(), &info) != 0)
        return std::nullopt;
    return info.st_dev;
}

std::optional<std::string> ReadBlockDeviceLabel(const std::string& devicePath) {
    ProbePtr probe(blkid_new_probe_from_filename(devicePath.c_str()));
    if (!probe)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    const char* label = nullptr;
    size_t length = 0;
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, &length) != 0 || !label)
        return std::nullopt;
    return std::string(label);
}

std::vector<MountedVolume> EnumerateMountedVolumes() {
    std::vector<MountedVolume> volumes;
    TablePtr table(mnt_new_table());
    IterPtr iter(mnt_new_iter(MNT_ITER_FORWARD));
    // Without a readable mount table nothing is mounted as far as we can tell.
    if (!table || !iter || mnt_table_parse_mtab(table.get(), nullptr) != 0)
        return volumes;
    UDisksLabels udisksLabels;
    libmnt_fs* fs = nullptr;
    while (mnt_table_next_fs(table.get(), iter.get(), &fs) == 0) {
        // A bind mount of a directory inside a volume shows that volume's filesystem,
        // device and label, but its root is that directory, and the VARARIVE.SYS there
        // is whatever file of that name the directory holds.
        const char* fsRoot = mnt_fs_get_root(fs);
        if (!fsRoot || std::string_view(fsRoot) != "/")
            continue;
        const char* source = mnt_fs_get_srcpath(fs);
        const char* target = mnt_fs_get_target(fs);
        MountedVolume volume{RootPathOf(target ? target : ""), std::nullopt, {}};
        if (const std::optional<dev_t> device = MountedBlockDevice(source, target)) {
            volume.device = source;
            volume.fileSystem = *device;
            volume.label = LabelFromUdevLinks(*device);
            if (!volume.label)
                volume.label = udisksLabels.Of(*device);
            if (!volume.label)
                volume.label = ReadBlockDeviceLabel(source);
        }
        volumes.push_back(std::move(volume));
    }
    return volumes;
}
