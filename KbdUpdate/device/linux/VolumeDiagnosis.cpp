// SPDX-License-Identifier: MIT
// Linux: every block device of /sys/class/block with its label and type, from udev's
// links, UDisks2 and libblkid, as the volume list reads labels; their mounts from the
// mount table (libmount); the lock holders from /proc/locks; logind for sleep and
// shutdown. Nothing here mounts, writes or keeps anything.
#include "device/VolumeDiagnosis.h"

#include "device/DriveDiscovery.h"
#include "device/NearMissLabel.h"
#include "device/OsErrorText.h"
#include "device/linux/BlockDevices.h"
#include "device/linux/SystemBus.h"
#include "device/linux/UDisksFilesystems.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <unistd.h>

namespace {

// The directory lists whole disks and partitions side by side, so a volume is found on a partition
// as well as on an unpartitioned drive.
constexpr char kSysBlock[] = "/sys/class/block";
// Compared below with the type that UDisks2 reports, since Connect's mounting through UDisks2
// passes over a filesystem of any other type.
constexpr char kFatType[] = "vfat";

// One entry of /sys/class/block. The number, not the path, ties it to udev's links, to UDisks2's
// list and to the mount table.
struct BlockDevice {
    std::string path;
    dev_t number = 0;
    // No value means that no source gave a label. Together with probed it separates a device that
    // was read and has no label from one that could not be read.
    std::optional<std::string> label{};
    std::string type{};
    bool probed = false; // libblkid could read it
};

// One line of the mount table for a device; a volume mounted in two places gives two of these.
struct Mount {
    std::string target;
    std::string type;
    std::string options;
    bool readOnly = false;
    bool wholeVolume = true; // its root is the filesystem's, not a directory of it
};

// A device with nothing on it (an unused loop device, an empty card reader) has size 0.
bool HasMedium(const std::filesystem::path& sysEntry) {
    // The kernel gives the size in sectors. A file that cannot be opened or holds no number fails
    // the extraction, and the device is then left out just like one of size 0.
    std::ifstream size(sysEntry / "size");
    unsigned long long sectors = 0;
    return static_cast<bool>(size >> sectors) && sectors > 0;
}

// A device that libblkid cannot read stays in the list with probed false, because udev or UDisks2
// may still supply its label and the report counts those left without one.
std::vector<BlockDevice> ListBlockDevices() {
    std::vector<BlockDevice> devices;
    std::error_code error;
    // With the error code given, a directory that cannot be opened yields an empty loop instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(kSysBlock, error)) {
        BlockDevice device{"/dev/" + entry.path().filename().string()};
        struct stat info {};
        // These tests come before the probe, so an entry without a medium or without a block
        // device node in /dev is never probed.
        if (!HasMedium(entry.path()) || ::stat(device.path.c_str(), &info) != 0 ||
            !S_ISBLK(info.st_mode))
            continue;
        // st_rdev is the number of the device that the node stands for; st_dev would be that of
        // the filesystem holding /dev.
        device.number = info.st_rdev;
        if (const ProbePtr probe = ProbeSuperblock(device.path)) {
            device.probed = true;
            device.label = ProbeValue(probe.get(), "LABEL");
            device.type = ProbeValue(probe.get(), "TYPE").value_or("");
        }
        devices.push_back(std::move(device));
    }
    // Directory order is unspecified, so sorting keeps the report's order steady. The paths
    // compare as text: /dev/sda10 comes before /dev/sda2.
    std::ranges::sort(devices, {}, &BlockDevice::path);
    return devices;
}

// Labels as the volume list takes them: udev's link first, then UDisks2, then what
// libblkid read from the device itself.
void TakeLabels(std::vector<BlockDevice>& devices,
                const std::vector<UDisksFilesystem>& udisksFilesystems) {
    // Runs after the probe and overwrites its label where udev or UDisks2 has one; the probed
    // label remains only when neither does.
    for (BlockDevice& device : devices) {
        const auto known =
            std::ranges::find(udisksFilesystems, device.number, &UDisksFilesystem::device);
        if (std::optional<std::string> link = LabelFromUdevLinks(device.number))
            device.label = std::move(link);
        else if (known != udisksFilesystems.end() && !known->label.empty())
            device.label = known->label;
        // Here the probe's type wins and UDisks2 only fills a gap. For a user who may not read
        // /dev/sdb1 the type is empty after the probe and becomes "vfat" if UDisks2 says so.
        if (device.type.empty() && known != udisksFilesystems.end())
            device.type = known->type;
    }
}

// An unreadable mount table gives the same empty list as a device that is mounted nowhere.
std::vector<Mount> MountsOf(libmnt_table* table, dev_t device) {
    std::vector<Mount> mounts;
    const IterPtr iter(mnt_new_iter(MNT_ITER_FORWARD));
    if (!table || !iter)
        return mounts;
    libmnt_fs* fs = nullptr;
    // libmount returns 0 for each entry, 1 at the end and a negative number on error, so both of
    // the latter end the loop.
    while (mnt_table_next_fs(table, iter.get(), &fs) == 0) {
        const char* target = mnt_fs_get_target(fs);
        const std::optional<dev_t> shown = MountedBlockDevice(mnt_fs_get_srcpath(fs), target);
        if (!shown || *shown != device)
            continue;
        // libmount may return null for a field, and a std::string must not be built from null,
        // hence the fallbacks. A missing root counts as a directory mount, not as the whole
        // volume.
        const char* root = mnt_fs_get_root(fs);
        const char* type = mnt_fs_get_fstype(fs);
        const char* options = mnt_fs_get_options(fs);
        const char* vfsOptions = mnt_fs_get_vfs_options(fs);
        // The strings are copied, as libmount's pointers belong to the table. The option lookup
        // returns 0 when found and matches whole names, so "ro" is not mistaken for part of
        // "errors=remount-ro".
        mounts.push_back(
            {target, type ? type : "", options ? options : "",
             vfsOptions && mnt_optstr_get_option(vfsOptions, "ro", nullptr, nullptr) == 0,
             root && std::string_view(root) == "/"});
    }
    return mounts;
}

std::string Described(const BlockDevice& device) {
    return device.path + (device.type.empty() ? "" : " (" + device.type + ")");
}

// One writable mount of the whole volume is enough to pass, even beside read-only ones. Mounts of
// a mere directory are listed in the text but decide nothing.
DiagnosisCheck MountCheck(const BlockDevice& device, const std::vector<Mount>& mounts) {
    std::string where;
    bool writable = false;
    std::optional<std::string> readOnlyAt;
    for (const Mount& mount : mounts) {
        where += (where.empty() ? "" : "; ") + mount.target + " (" + mount.type + ", " +
                 mount.options + ")";
        if (!mount.wholeVolume)
            where += ", a directory of it, which Connect does not use";
        else if (mount.readOnly)
            readOnlyAt = mount.target;
        else
            writable = true;
    }
    if (writable)
        return {"mount", true, device.path + " is mounted at " + where, std::nullopt};
    // Reached only when no whole mount is writable. With several read-only ones, the advice names
    // the last in the table.
    if (readOnlyAt)
        return {"mount", false, device.path + " is mounted read-only at " + where,
                "The mailbox is written to: remount the volume read-write (sudo mount -o "
                "remount,rw " +
                    *readOnlyAt + "), or unplug the keyboard and plug it in again."};
    // Here the text in where, if there is one, holds directory mounts only, and the detail then
    // reads "is not mounted as a volume: ...".
    return {"mount", false,
            device.path + " is not mounted" + (where.empty() ? "" : " as a volume: " + where),
            "Connect mounts it through UDisks2 where it can (see the udisks2 line); otherwise "
            "mount it yourself, e.g. udisksctl mount -b " +
                device.path + "."};
}

// Whether UDisks2 answers at all: a Ping starts it where the system starts it on demand,
// as Connect's first call would.
bool UDisksAnswers(sd_bus* bus) {
    return CallMethod(bus, kUDisksService, "/org/freedesktop/UDisks2", "org.freedesktop.DBus.Peer",
                      "Ping", "") != nullptr;
}

// Goes through what a mount by UDisks2 depends on, in order, and reports the first condition that
// fails. The caller asks only about a device with the keyboard's label and no mount of the whole
// volume.
DiagnosisCheck UDisksCheck(const BlockDevice& device, bool reachable,
                           const std::vector<UDisksFilesystem>& known) {
    const std::string byHand = "Mount it yourself: sudo mount " + device.path +
                               " /mnt (or any "
                               "empty directory), then run the command again.";
    if (!reachable)
        return {"udisks2", false,
                "UDisks2 does not answer on the system bus, so nothing mounts " + device.path +
                    " for you",
                byHand};
    // The list was fetched before the Ping and is also empty when UDisks2 refused to give it, so
    // that case ends here as a device it does not know.
    const auto filesystem = std::ranges::find(known, device.number, &UDisksFilesystem::device);
    if (filesystem == known.end())
        return {"udisks2", false, "UDisks2 answers but does not know " + device.path, byHand};
    // Tests UDisks2's own type and not device.type, which may come from libblkid, because the
    // mounting code compares UDisks2's.
    if (filesystem->type != kFatType)
        return {"udisks2", false,
                "UDisks2 knows " + device.path + ", but its filesystem is " +
                    (filesystem->type.empty() ? std::string("unknown") : filesystem->type) +
                    " and Connect has UDisks2 mount the keyboard's, vfat, only",
                byHand};
    return {"udisks2", true,
            "UDisks2 answers and knows " + device.path +
                " (vfat): Connect asks it to mount it, without a password prompt",
            std::nullopt};
}

// The holders of a lock in a /proc/locks line on the file with this device and inode:
// "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF". Waiters ("1: -> FLOCK ...") hold
// nothing.
std::optional<pid_t> HolderIn(const std::string& line, dev_t device, ino_t inode) {
    // For the line above, the fields read are "1:", "FLOCK", "ADVISORY", "WRITE", 1234 and
    // "08:01:5678"; the locked range after them is not needed.
    std::istringstream fields(line);
    std::string number, kind, advisory, access, file;
    long pid = 0;
    if (!(fields >> number >> kind) || kind == "->" ||
        !(fields >> advisory >> access >> pid >> file))
        return std::nullopt;
    unsigned major = 0, minor = 0;
    unsigned long long fileInode = 0;
    // The device numbers are hexadecimal and the inode is decimal: "08:11:5678" is major 8, minor
    // 17, inode 5678.
    if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &fileInode) != 3 ||
        makedev(major, minor) != device || fileInode != inode)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

std::string ProcessName(pid_t pid) {
    // If the process has ended since the lock was listed, the file does not open and the name
    // stays empty.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

std::string UserName(uid_t uid) {
    // getpwuid returns null for a user without an entry, and the number then serves as the name.
    // Its result lies in static storage, so the name is copied at once.
    const passwd* user = ::getpwuid(uid);
    return user ? user->pw_name : std::to_string(uid);
}

// logind grants a block inhibitor, which is closed at once: whether a flash's would be.
bool LogindGrants(sd_bus* bus, const char* what) {
    // The four strings are what to hold off, who asks, why, and the mode. A failed call gives a
    // null reply, which counts as not granted.
    const MessagePtr reply =
        CallMethod(bus, "org.freedesktop.login1", "/org/freedesktop/login1",
                   "org.freedesktop.login1.Manager", "Inhibit", "ssss", what, "kesta-keyboard",
                   "Checking what a firmware writing can hold off", "block");
    int fd = -1;
    // The descriptor goes with the reply: the lock ends as soon as it is freed.
    return reply && sd_bus_message_read(reply.get(), "h", &fd) >= 0 && fd >= 0;
}

} // namespace

// Devices are listed first, then labelled, then searched for the keyboard's label. Each match gets
// a label line, a mount line and, if not mounted as a whole, a udisks2 line; near misses follow
// for all devices. Without a system bus the labels come from udev and libblkid alone.
std::vector<DiagnosisCheck> DiagnoseVolumes() {
    std::vector<DiagnosisCheck> checks;
    const BusPtr bus = OpenSystemBus();
    const std::vector<UDisksFilesystem> udisksFilesystems =
        bus ? ListUDisksFilesystems(bus.get()) : std::vector<UDisksFilesystem>{};
    std::vector<BlockDevice> devices = ListBlockDevices();
    TakeLabels(devices, udisksFilesystems);
    const TablePtr table = ReadMountTable();

    // These point into devices, which must not grow or be sorted again from here on.
    std::vector<const BlockDevice*> keyboards;
    for (const BlockDevice& device : devices)
        if (device.label == kKeyboardVolumeLabel)
            keyboards.push_back(&device);
    if (keyboards.empty()) {
        // A device that could not be probed but got its label from udev or UDisks2 is not counted.
        const auto unread = std::ranges::count_if(
            devices, [](const BlockDevice& device) { return !device.probed && !device.label; });
        // The parenthesis opened here is closed where the check is added, after the optional count
        // of unread devices.
        std::string found = "no block device carries the label " +
                            std::string(kKeyboardVolumeLabel) + " (" +
                            std::to_string(devices.size()) + " looked at";
        // Only root can read most block devices; an ordinary user learns their labels
        // from udev or UDisks2.
        if (unread > 0)
            found += ", " + std::to_string(unread) + " without a label that could be read" +
                     (::geteuid() == 0 ? "" : " (run as root to read them all)");
        checks.push_back({"label", false, found + ")",
                          "Switch the keyboard to update mode and plug it in by USB cable."});
    }
    for (const BlockDevice* device : keyboards) {
        checks.push_back(
            {"label", true,
             Described(*device) + " carries the label " + std::string(kKeyboardVolumeLabel),
             std::nullopt});
        const std::vector<Mount> mounts = MountsOf(table.get(), device->number);
        DiagnosisCheck mount = MountCheck(*device, mounts);
        // A read-only mount counts as mounted, since the advice there is to remount. A directory
        // mount does not, so the udisks2 line that MountCheck's advice refers to does follow.
        const bool mounted = std::ranges::any_of(mounts, &Mount::wholeVolume);
        checks.push_back(std::move(mount));
        if (!mounted)
            checks.push_back(
                UDisksCheck(*device, bus && UDisksAnswers(bus.get()), udisksFilesystems));
    }
    // Runs whether or not a keyboard was found, so a mislabelled drive is reported beside a proper
    // one too.
    for (const BlockDevice& device : devices) {
        if (!device.label)
            continue;
        if (const std::optional<std::string> nearMiss = NearMissOf(*device.label))
            checks.push_back({"near-miss label", false,
                              Described(device) + " is labelled \"" + *device.label +
                                  "\": the keyboard's label " + *nearMiss,
                              "Connect takes only a volume labelled exactly " +
                                  std::string(kKeyboardVolumeLabel) +
                                  ". If this is the keyboard, please report it with this "
                                  "output; meanwhile --drive MOUNT_POINT talks to it."});
    }
    return checks;
}

MailboxFileFacts LookAtMailboxFile(const std::string& path) {
    MailboxFileFacts facts;
    struct stat entry {};
    // lstat describes a link itself, where stat would follow it and hide that the path is one.
    if (::lstat(path.c_str(), &entry) != 0) {
        facts.problem = OsErrorText(errno);
        return facts;
    }
    // A problem found here does not end the look: size, owner and mode are still filled in, and
    // for a link they are the link's own.
    if (S_ISLNK(entry.st_mode))
        facts.problem = "a symbolic link, which the mailbox never is";
    else if (!S_ISREG(entry.st_mode))
        facts.problem = "not a regular file";
    facts.size = static_cast<std::uint64_t>(entry.st_size);
    char mode[8];
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
    // 0100644 becomes "0644". Four digits and the terminator fit the buffer.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(entry.st_mode & 07777));
    facts.ownerAndMode = "owner " + UserName(entry.st_uid) + " (uid " +
                         std::to_string(entry.st_uid) + "), mode " + mode;
    return facts;
}

// An empty list means that no holder was found, which includes a file that cannot be looked up and
// a /proc/locks that cannot be read.
std::vector<std::string> LockHolders(const std::string& path) {
    std::vector<std::string> holders;
    struct stat file {};
    // stat follows links, unlike the lstat above, because the kernel lists locks under the inode
    // of the file that was opened.
    if (::stat(path.c_str(), &file) != 0)
        return holders;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        // Each matching line adds an entry, so a process with two locks on the file is named
        // twice.
        const std::optional<pid_t> pid = HolderIn(line, file.st_dev, file.st_ino);
        if (!pid)
            continue;
        // An open file description's lock belongs to no process (pid -1).
        if (*pid <= 0)
            holders.push_back("a lock of an open file that no process is named for");
        else
            holders.push_back("process " + std::to_string(*pid) + " (" + ProcessName(*pid) + ")");
    }
    return holders;
}

// Nothing stays held after this: each trial inhibitor ends before LogindGrants returns, so the
// answer tells what logind grants now, not what a later flash will get.
DiagnosisCheck DiagnoseFlashHold() {
    const BusPtr bus = OpenSystemBus();
    if (!bus)
        return {"sleep and shutdown", false,
                "no system bus: nothing holds off sleep or shutdown during a flash",
                "Keep the computer awake and switched on until a flash has ended."};
    // A flash takes what logind grants of each part.
    const bool sleep = LogindGrants(bus.get(), "sleep");
    // Asked apart from sleep, as one request for both would get a single answer and could not show
    // which part was refused.
    const bool shutdown = LogindGrants(bus.get(), "shutdown");
    if (sleep && shutdown)
        return {"sleep and shutdown", true, "logind holds off sleep and shutdown during a flash",
                std::nullopt};
    if (sleep)
        return {"sleep and shutdown", false,
                "logind holds off sleep during a flash, but not shutdown",
                "Do not restart or switch off the computer until a flash has ended."};
    if (shutdown)
        return {"sleep and shutdown", false,
                "logind holds off shutdown during a flash, but not sleep",
                "Keep the computer awake until a flash has ended."};
    // Reached only when both were refused, which includes a logind that does not answer.
    return {"sleep and shutdown", false,
            "logind does not hold off sleep or shutdown for this session",
            "Keep the computer awake and switched on until a flash has ended."};
}
