// SPDX-License-Identifier: MIT
// Linux: the mounted filesystems from the mount table (libmount), each label from
// udev's by-label links where they exist, else from UDisks2, else straight from the
// block device with libblkid. Only root can read most block devices, so without the
// link an ordinary user learns the label from UDisks2, which reads them as root.
#include "device/VolumeEnumeration.h"

#include "device/linux/BlockDevices.h"
#include "device/linux/SystemBus.h"
#include "device/linux/UDisksFilesystems.h"

#include <string_view>
#include <sys/stat.h>

namespace {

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
    const ProbePtr probe = ProbeSuperblock(devicePath);
    if (!probe)
        return std::nullopt;
    return ProbeValue(probe.get(), "LABEL");
}

std::vector<MountedVolume> EnumerateMountedVolumes() {
    std::vector<MountedVolume> volumes;
    const TablePtr table = ReadMountTable();
    const IterPtr iter(mnt_new_iter(MNT_ITER_FORWARD));
    // Without a readable mount table nothing is mounted as far as we can tell.
    if (!table || !iter)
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
