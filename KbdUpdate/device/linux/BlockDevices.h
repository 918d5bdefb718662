// SPDX-License-Identifier: MIT
// Linux: what the mount table, udev and libblkid tell about block devices, shared by
// the volume list and the diagnosis.
#pragma once

#include <blkid/blkid.h>
#include <libmount/libmount.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <type_traits>

template <auto Free> struct Deleter {
    template <typename T> void operator()(T* object) const { Free(object); }
};
using ProbePtr = std::unique_ptr<std::remove_pointer_t<blkid_probe>, Deleter<blkid_free_probe>>;
using TablePtr = std::unique_ptr<libmnt_table, Deleter<mnt_unref_table>>;
using IterPtr = std::unique_ptr<libmnt_iter, Deleter<mnt_free_iter>>;

// The mount table as the system has it now, or null when it cannot be read.
TablePtr ReadMountTable();

// The label of the block device with this device number, from udev's by-label links.
std::optional<std::string> LabelFromUdevLinks(dev_t device);

// The block device a mount really shows: its source has to be a block device whose
// number is the mounted filesystem's own. Anything may name a device as its source
// (a FUSE or tmpfs mount takes any name), and such a mount must never pass for the
// volume on that device.
std::optional<dev_t> MountedBlockDevice(const char* source, const char* target);

// A probe of the block device for its superblock's label and type, or null when the
// device cannot be opened (only root can read most block devices).
ProbePtr ProbeSuperblock(const std::string& devicePath);
// A value the probe found ("LABEL", "TYPE"), or nullopt.
std::optional<std::string> ProbeValue(blkid_probe probe, const char* name);
