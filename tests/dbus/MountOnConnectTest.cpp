// SPDX-License-Identifier: MIT
// Connect with a keyboard that is plugged in but not mounted: the simulated keyboard
// left unmounted (sim-up --no-mount), a stand-in UDisks2 on a private bus that knows
// its loop device and mounts it when asked.

#include "NeedsPrivateBus.h"
#include "RecordingReport.h"
#include "SimulatedKeyboardTest.h"
#include "UDisksStandIn.h"
#include "core/Connection.h"
#include "device/DriveDiscovery.h"

namespace {

class MountOnConnectTest : public SimulatedKeyboardTest {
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
            GTEST_SKIP() << "the stand-in UDisks2 mounts with mount(8), as root";
        RequirePrivateBus();
        if (IsSkipped() || HasFailure())
            return;
        bus.emplace();
        ASSERT_EQ(FindKeyboardDrive(), "") << "the keyboard's volume is mounted already";
    }

    void TearDown() override {
        RecordingReport ignored;
        if (g_bConnected)
            Disconnect(ignored);
        if (udisksStarted)
            UnmountThroughUDisks(Keyboard().LoopDevice());
        bus.reset();
        SimulatedKeyboardTest::TearDown();
    }

    void StartStandIn(const std::string& label, bool refuse = false) {
        StartUDisks(*bus, {Keyboard().LoopDevice(), label, {}, refuse});
        udisksStarted = true;
    }

    std::optional<PrivateSystemBus> bus;
    bool udisksStarted = false;
    RecordingReport report;
};

TEST_F(MountOnConnectTest, MountsTheKeyboardAndConnects) {
    StartStandIn(kKeyboardVolumeLabel);

    Connect(report);

    ASSERT_FALSE(report.log.empty());
    EXPECT_EQ(report.log.back(), "Connected.");
    EXPECT_TRUE(report.connected);
    EXPECT_EQ(report.fields[InfoField::address], "KB001");
    EXPECT_TRUE(report.boxKinds.empty());
    EXPECT_EQ(FindKeyboardDrive().empty(), false);
    // Never a password prompt: Connect also runs from scripts, where nobody answers.
    EXPECT_NE(bus->MockLog(kUDisks).find("Mount {\"auth.no_user_interaction\": True}"),
              std::string::npos)
        << bus->MockLog(kUDisks);
}

struct NoMountCase {
    const char* name;
    bool udisks;       // a stand-in UDisks2 on the bus at all
    const char* label; // the label it reports
    bool refuse;       // its Mount fails as polkit's "no" does
};

void PrintTo(const NoMountCase& noMount, std::ostream* out) {
    *out << noMount.name;
}

class NoMountTest : public MountOnConnectTest, public ::testing::WithParamInterface<NoMountCase> {};

TEST_P(NoMountTest, ConnectionFailsAsWithoutAKeyboard) {
    if (GetParam().udisks)
        StartStandIn(GetParam().label, GetParam().refuse);

    Connect(report);

    EXPECT_EQ(report.log, std::vector<std::string>{"Connection failed!"});
    EXPECT_EQ(report.boxKinds, std::vector{BoxKind::noKeyboard});
    EXPECT_FALSE(report.connected);
    EXPECT_EQ(FindKeyboardDrive(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, NoMountTest,
                         ::testing::Values(NoMountCase{"MountRefused", true, kKeyboardVolumeLabel,
                                                       true},
                                           NoMountCase{"NoUDisks", false, "", false},
                                           NoMountCase{"AnotherLabel", true, "VUZODEVODO", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
