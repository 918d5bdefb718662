// SPDX-License-Identifier: MIT
// The updater finds the simulated keyboard's volume by its label, both where only
// libblkid can tell the label and where udev's by-label link is there as well; a
// mount that merely names the keyboard's device, or shows a directory inside its
// volume, is never taken for it.
#include "ScratchMount.h"
#include "SimulatedKeyboardTest.h"
#include "device/DriveDiscovery.h"
#include "device/VolumeEnumeration.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class DriveDiscoveryWithoutLink : public SimulatedKeyboardTest {};

TEST_F(DriveDiscoveryWithoutLink, FindsTheMountedVolume) {
    if (SimulatedKeyboard::ThroughSudo())
        GTEST_SKIP() << "through sudo every keyboard gets udev's link, as on a desktop";
    EXPECT_EQ(FindKeyboardDrive(), Keyboard().RootPath());
}

// The mailbox is opened on the filesystem the search saw there: the volume found
// carries it.
TEST_F(DriveDiscoveryWithoutLink, TheVolumeFoundCarriesTheFileSystemMountedThere) {
    struct stat mountPoint {};
    ASSERT_EQ(::stat(Keyboard().MountPoint().c_str(), &mountPoint), 0) << std::strerror(errno);
    const std::optional<MountedVolume> found = FindKeyboardVolume();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->fileSystem, mountPoint.st_dev);
}

class DriveDiscoveryWithLink : public SimulatedKeyboardTest {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.byLabelLink = true;
        StartSimulator(options);
    }
};

TEST_F(DriveDiscoveryWithLink, FindsTheMountedVolume) {
    const std::filesystem::path link = "/dev/disk/by-label/VUZODEVODOZ";
    ASSERT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(std::filesystem::canonical(link), Keyboard().LoopDevice());
    EXPECT_EQ(FindKeyboardDrive(), Keyboard().RootPath());
}

// A mount that names the keyboard's device as its source but shows another
// filesystem (tmpfs takes any source name, as a FUSE filesystem can). Mounted after
// the keyboard's volume, it would win the scan if it counted.
class DecoyMount : public ScratchMount {
public:
    explicit DecoyMount(const std::string& device)
        : ScratchMount(device, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") {
        std::ofstream(Dir() / "VARARIVE.SYS") << std::string(4096, '\0');
    }
};

void ExpectTheDecoyPassedOver(const SimulatedKeyboard& keyboard) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting the decoy needs root";
    const DecoyMount decoy(keyboard.LoopDevice());

    EXPECT_EQ(FindKeyboardDrive(), keyboard.RootPath());
    const std::vector<MountedVolume> volumes = EnumerateMountedVolumes();
    const auto listed = std::ranges::find(volumes, decoy.RootPath(), &MountedVolume::rootPath);
    ASSERT_NE(listed, volumes.end());
    EXPECT_EQ(listed->label, std::nullopt);
    EXPECT_EQ(listed->device, "");
}

TEST_F(DriveDiscoveryWithoutLink, PassesOverAMountThatOnlyNamesTheKeyboardsDevice) {
    ExpectTheDecoyPassedOver(Keyboard());
}

TEST_F(DriveDiscoveryWithLink, PassesOverAMountThatOnlyNamesTheKeyboardsDevice) {
    ExpectTheDecoyPassedOver(Keyboard());
}

// A directory of the keyboard's volume bound elsewhere shows the same filesystem with
// the same label, but what lies there is not the volume's root. Mounted after the
// volume, it would win the scan if it counted.
TEST_F(DriveDiscoveryWithoutLink, PassesOverABindMountOfADirectoryInTheVolume) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "a bind mount needs root";
    // mkfs.ext4 makes lost+found: a directory of the volume that the simulator never
    // looks at.
    const ScratchMount bound((Keyboard().MountPoint() / "lost+found").string(), nullptr, MS_BIND,
                             nullptr);

    EXPECT_EQ(FindKeyboardDrive(), Keyboard().RootPath());
    const std::vector<MountedVolume> volumes = EnumerateMountedVolumes();
    EXPECT_EQ(std::ranges::count(volumes, bound.RootPath(), &MountedVolume::rootPath), 0)
        << bound.RootPath() << " is listed as a volume";
}
