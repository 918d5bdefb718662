// SPDX-License-Identifier: MIT
// An ordinary user finds the keyboard where udev made no by-label link: libblkid
// cannot read the block device without root, UDisks2 (a stand-in on a private bus)
// tells the label. The simulated keyboard is mounted, without the link.

#include "NeedsPrivateBus.h"
#include "SimulatedKeyboardTest.h"
#include "UDisksStandIn.h"
#include "UnprivilegedUser.h"
#include "device/DriveDiscovery.h"
#include "device/VolumeEnumeration.h"

#include <filesystem>

namespace {

class LabelFromUDisksTest : public SimulatedKeyboardTest,
                            public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SimulatedKeyboardTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        if (SimulatedKeyboard::ThroughSudo())
            GTEST_SKIP() << "the simulated keyboard has the by-label link through sudo";
        if (const std::string unavailable = UnprivilegedUser::Unavailable(); !unavailable.empty())
            GTEST_SKIP() << unavailable;
        std::error_code error;
        const auto link = std::filesystem::canonical(
            std::string("/dev/disk/by-label/") + kKeyboardVolumeLabel, error);
        if (!error && link == Keyboard().LoopDevice())
            GTEST_SKIP() << "udev made a by-label link for the keyboard";
        RequirePrivateBus();
        if (IsSkipped() || HasFailure())
            return;
        bus.emplace();
    }

    std::optional<PrivateSystemBus> bus;
};

TEST_P(LabelFromUDisksTest, FoundAsAnOrdinaryUserOnlyThroughUDisks) {
    const bool udisks = GetParam();
    if (udisks)
        StartUDisks(
            *bus,
            {Keyboard().LoopDevice(), kKeyboardVolumeLabel, {Keyboard().MountPoint().string()}});

    std::optional<std::string> blkidLabel;
    std::string found;
    {
        const UnprivilegedUser nobody;
        blkidLabel = ReadBlockDeviceLabel(Keyboard().LoopDevice());
        found = FindKeyboardDrive();
    }

    ASSERT_EQ(blkidLabel, std::nullopt) << "libblkid reads the device without root here";
    EXPECT_EQ(found, udisks ? Keyboard().RootPath() : "");
}

INSTANTIATE_TEST_SUITE_P(UDisks, LabelFromUDisksTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "Present" : "Absent");
});

} // namespace
