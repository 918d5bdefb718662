// Linux: mounted volumes from Qt, labels from udev's by-label links where Qt finds
// them and straight from the block device with libblkid where it does not.
#include "VolumeEnumeration.h"

#include <QStorageInfo>
#include <blkid/blkid.h>
#include <memory>

namespace {

// Builds the list of mounted volumes and finds a label for each where it can.
// EnumerateMountedVolumes walks Qt's mount list and takes Qt's name as the label; when that is
// empty and the source is under /dev/, ReadBlockDeviceLabel probes the superblock with libblkid. A
// volume that neither can name stays in the list without a label.
struct ProbeDeleter {
    void operator()(blkid_probe probe) const { blkid_free_probe(probe); }
};
using ProbePtr = std::unique_ptr<std::remove_pointer_t<blkid_probe>, ProbeDeleter>;

std::string RootPathOf(const QString& mountPoint) {
    std::string root = mountPoint.toStdString();
    // "/media/KB" becomes "/media/KB/", while "/" stays as it is.
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

} // namespace

std::optional<std::string> ReadBlockDeviceLabel(const std::string& devicePath) {
    ProbePtr probe(blkid_new_probe_from_filename(devicePath.c_str()));
    if (!probe)
        return std::nullopt;
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_LABEL);
    // Nonzero covers a failed probe, nothing recognised and contradictory signatures alike.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    const char* label = nullptr;
    size_t length = 0;
    if (blkid_probe_lookup_value(probe.get(), "LABEL", &label, &length) != 0 || !label)
        return std::nullopt;
    // The text belongs to the probe, so it is copied before the probe is freed on return.
    return std::string(label);
}

std::vector<MountedVolume> EnumerateMountedVolumes() {
    std::vector<MountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        MountedVolume volume{RootPathOf(storage.rootPath()), std::nullopt};
        const QString name = storage.name();
        if (!name.isEmpty()) {
            volume.label = name.toStdString();
        } else {
            const QByteArray device = storage.device();
            if (device.startsWith("/dev/"))
                volume.label = ReadBlockDeviceLabel(device.toStdString());
        }
        volumes.push_back(std::move(volume));
    }
    return volumes;
}
