// SPDX-License-Identifier: MIT
// Doctor with a keyboard that is plugged in but not mounted (sim-up --no-mount): it
// says whether UDisks2 (a stand-in on a private bus) would mount it at Connect, and
// mounts nothing itself.

#include "NeedsPrivateBus.h"
#include "RecordingReport.h"
#include "SimulatedKeyboardTest.h"
#include "UDisksStandIn.h"
#include "core/Diagnosis.h"
#include "device/DriveDiscovery.h"

#include <algorithm>

namespace {

struct UDisksCase {
    const char* name;
    bool udisks;      // a stand-in UDisks2 on the bus at all
    const char* type; // the filesystem type it reports
    bool ok;
    const char* found; // a part of the udisks2 line
};

void PrintTo(const UDisksCase& udisks, std::ostream* out) {
    *out << udisks.name;
}

class DoctorUDisksTest : public SimulatedKeyboardTest,
                         public ::testing::WithParamInterface<UDisksCase> {
public:
    static void SetUpTestSuite() {
        SimulatorOptions options;
        options.extraArguments = {"--no-mount"};
        StartSimulator(options);
    }

protected:
    void SetUp() override {
        SimulatedKeyboardTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        if (SimulatedKeyboard::ThroughSudo())
            GTEST_SKIP() << "the stand-in UDisks2 reads the loop device as root";
        RequirePrivateBus();
        if (IsSkipped() || HasFailure())
            return;
        bus.emplace();
    }

    std::optional<PrivateSystemBus> bus;
};

TEST_P(DoctorUDisksTest, SaysWhetherConnectWouldHaveItMounted) {
    if (GetParam().udisks)
        StartUDisks(*bus, {Keyboard().LoopDevice(),
                           kKeyboardVolumeLabel,
                           {},
                           MountAnswer::mounted,
                           GetParam().type});
    RecordingReport report;

    const Diagnosis diagnosis = Diagnose(true, report);

    EXPECT_EQ(diagnosis.verdict, Diagnosis::noKeyboard);
    const auto line = std::ranges::find(diagnosis.checks, "udisks2", &DiagnosisCheck::check);
    ASSERT_NE(line, diagnosis.checks.end());
    EXPECT_EQ(line->ok, GetParam().ok) << line->found;
    EXPECT_NE(line->found.find(GetParam().found), std::string::npos) << line->found;
    EXPECT_NE(line->found.find(Keyboard().LoopDevice()), std::string::npos) << line->found;
    // Doctor asks, it does not mount: nothing reported, nothing sent, still unmounted.
    if (GetParam().udisks) {
        EXPECT_EQ(bus->MockLog(kUDisks).find(" Mount "), std::string::npos)
            << bus->MockLog(kUDisks);
    }
    EXPECT_EQ(FindKeyboardDrive(), "");
    EXPECT_TRUE(report.log.empty());
    EXPECT_TRUE(Keyboard().Trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorUDisksTest,
    ::testing::Values(UDisksCase{"WouldMount", true, "vfat", true, "Connect asks it to mount it"},
                      // The keyboard's volume is FAT: Connect mounts nothing else.
                      UDisksCase{"NotFat", true, "ext4", false, "its filesystem is ext4"},
                      UDisksCase{"NoUDisks", false, "", false, "UDisks2 does not answer"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
