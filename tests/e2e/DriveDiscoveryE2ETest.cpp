// The updater finds the simulated keyboard's volume by its label, both where only
// libblkid can tell the label and where udev's by-label link is there as well.
#include "DriveDiscovery.h"
#include "SimulatedKeyboardTest.h"

#include <filesystem>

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
