// SPDX-License-Identifier: MIT
// The updater finds the simulated keyboard's volume by its label, both where only
// libblkid can tell the label and where udev's by-label link is there as well; a
// mount that merely names the keyboard's device is never taken for it.
#include "SimulatedKeyboardTest.h"
#include "device/DriveDiscovery.h"
#include "device/VolumeEnumeration.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <system_error>
#include <unistd.h>

class DriveDiscoveryWithoutLink : public SimulatedKeyboardTest {};

TEST_F(DriveDiscoveryWithoutLink, FindsTheMountedVolume) {
    if (SimulatedKeyboard::ThroughSudo())
        GTEST_SKIP() << "through sudo every keyboard gets udev's link, as on a desktop";
    EXPECT_EQ(FindKeyboardDrive(), Keyboard().RootPath());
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
class DecoyMount {
public:
    explicit DecoyMount(const std::string& device) {
        char dir[] = "/tmp/kesta-decoy-XXXXXX";
        if (!::mkdtemp(dir))
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        m_dir = dir;
        if (::mount(device.c_str(), dir, "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0) {
            const int error = errno;
            std::filesystem::remove(m_dir);
            throw std::system_error(error, std::generic_category(), "mount decoy");
        }
        std::ofstream(m_dir / "VARARIVE.SYS") << std::string(4096, '\0');
    }
    ~DecoyMount() {
        ::umount2(m_dir.c_str(), MNT_DETACH);
        std::filesystem::remove(m_dir);
    }
    DecoyMount(const DecoyMount&) = delete;
    DecoyMount& operator=(const DecoyMount&) = delete;

    std::string RootPath() const { return m_dir.string() + '/'; }

private:
    std::filesystem::path m_dir;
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
