// SPDX-License-Identifier: MIT
#include "device/DriveDiscovery.h"
#include "ConnectionStateGuard.h"
#include "device/VolumeEnumeration.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks how the keyboard's volume is picked from the mounted volumes by its label, and where that
// list and the labels come from. The table hands fixed lists to FindKeyboardVolume, and one test
// swaps the enumeration behind FindKeyboardDrive. The last two tests look at the machine's real
// mounts and device paths.
struct DiscoveryCase {
    const char* name;
    std::vector<MountedVolume> volumes;
    std::string expected;
};

void PrintTo(const DiscoveryCase& c, std::ostream* os) {
    *os << c.name;
}

class FindKeyboardDriveRules : public testing::TestWithParam<DiscoveryCase> {};

TEST_P(FindKeyboardDriveRules, ReturnsTheLastExactMatchInScanOrder) {
    const std::optional<MountedVolume> found = FindKeyboardVolume(GetParam().volumes);
    // An absent result is turned into an empty string, so an empty expected path in the table
    // means that no volume may be found.
    EXPECT_EQ(found ? found->rootPath : "", GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    VolumeLists, FindKeyboardDriveRules,
    testing::Values(
        DiscoveryCase{"NoVolumes", {}, ""},
        DiscoveryCase{"OneKeyboard",
                      {{"/", "root"}, {"/media/u/KB/", "VUZODEVODOZ"}, {"/boot/", "boot"}},
                      "/media/u/KB/"},
        DiscoveryCase{
            "TwoKeyboardsLastWins",
            {{"/media/e/", "VUZODEVODOZ"}, {"/media/f/", "DATA"}, {"/media/g/", "VUZODEVODOZ"}},
            "/media/g/"},
        DiscoveryCase{"LowerCaseLabel", {{"/media/a/", "vuzodevodoz"}}, ""},
        DiscoveryCase{"LongerLabelWithThePrefix", {{"/media/a/", "VUZODEVODOZ1"}}, ""},
        DiscoveryCase{"LabelLongerThanFifteenBytes", {{"/media/a/", "VUZODEVODOZ-EXTRA-LONG"}}, ""},
        DiscoveryCase{"ShorterLabel", {{"/media/a/", "VUZODEVODO"}}, ""},
        DiscoveryCase{"LabelWithTrailingBlank", {{"/media/a/", "VUZODEVODOZ "}}, ""},
        DiscoveryCase{"UnreadableLabelIsPassedOverAndTheScanGoesOn",
                      {{"/media/e/", "VUZODEVODOZ"},
                       {"/media/cdrom/", std::nullopt},
                       {"/media/g/", "VUZODEVODOZ"},
                       {"/media/card/", std::nullopt}},
                      "/media/g/"},
        DiscoveryCase{"OnlyUnreadableLabels", {{"/media/a/", std::nullopt}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Kept at namespace scope because the enumeration hook takes a plain function pointer, to which a
// lambda with captures does not convert.
std::vector<MountedVolume> g_injected;

TEST(FindKeyboardDrive, UsesTheInstalledEnumerationAfreshOnEveryCall) {
    const ConnectionStateGuard restore;
    g_pfnEnumerateVolumes = [] { return g_injected; };
    g_injected = {{"/media/a/", "VUZODEVODOZ"}};
    EXPECT_EQ(FindKeyboardDrive(), "/media/a/");
    // The hook stays the same and only its list is emptied, so a path remembered from the first
    // call would show up here.
    g_injected.clear();
    EXPECT_EQ(FindKeyboardDrive(), "");
}

TEST(MountedVolumes, IncludeTheRootFilesystemWithItsMountPoint) {
    const auto volumes = EnumerateMountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_TRUE(std::ranges::any_of(volumes, [](const auto& v) { return v.rootPath == "/"; }));
    // The root passes this as well, since its path is the slash itself.
    for (const auto& volume : volumes)
        EXPECT_EQ(volume.rootPath.back(), '/') << volume.rootPath;
}

TEST(BlockDeviceLabel, IsAbsentForAPathThatCannotBeProbed) {
    EXPECT_EQ(ReadBlockDeviceLabel("/nonexistent/device"), std::nullopt);
    // This path exists, unlike the one above, but it is a character device without a file system
    // to take a label from.
    EXPECT_EQ(ReadBlockDeviceLabel("/dev/null"), std::nullopt);
}

} // namespace
