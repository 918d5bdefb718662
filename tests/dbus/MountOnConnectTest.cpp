// SPDX-License-Identifier: MIT
// Connect with a keyboard that is plugged in but not mounted: the simulated keyboard
// left unmounted (sim-up --no-mount), a stand-in UDisks2 on a private bus that knows
// its loop device and mounts it when asked. And doctor's word on such a keyboard.

#include "NeedsPrivateBus.h"
#include "RecordingReport.h"
#include "SimulatedKeyboardTest.h"
#include "UDisksStandIn.h"
#include "core/Connection.h"
#include "core/Diagnosis.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"

#include <algorithm>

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

    void StartStandIn(const std::string& label, MountAnswer answer = MountAnswer::mounted,
                      const std::string& type = "vfat") {
        StartUDisks(*bus, {Keyboard().LoopDevice(), label, {}, answer, type});
        udisksStarted = true;
    }

    bool MountAsked() const { return bus->MockLog(kUDisks).find(" Mount ") != std::string::npos; }

    std::optional<PrivateSystemBus> bus;
    bool udisksStarted = false;
    RecordingReport report;
};

struct MountCase {
    const char* name;
    MountAnswer answer;
};

void PrintTo(const MountCase& mount, std::ostream* out) {
    *out << mount.name;
}

class MountedTest : public MountOnConnectTest, public ::testing::WithParamInterface<MountCase> {};

// However UDisks2 answers, the keyboard is then looked for among the mounted volumes,
// and the mailbox opened is the one of the volume found there.
TEST_P(MountedTest, ConnectsToTheVolumeFoundAfterwards) {
    StartStandIn(kKeyboardVolumeLabel, GetParam().answer);

    Connect(report);

    ASSERT_FALSE(report.log.empty());
    EXPECT_EQ(report.log.back(), "Connected.");
    EXPECT_TRUE(report.connected);
    EXPECT_EQ(report.fields[InfoField::address], "KB001");
    EXPECT_TRUE(report.boxKinds.empty());
    const std::string found = FindKeyboardDrive();
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(g_mailboxFile.GetFilePath(), found + kMailboxFileName);
    // Never a password prompt: Connect also runs from scripts, where nobody answers.
    EXPECT_NE(bus->MockLog(kUDisks).find("Mount {\"auth.no_user_interaction\": True}"),
              std::string::npos)
        << bus->MockLog(kUDisks);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MountedTest,
    ::testing::Values(MountCase{"Mounted", MountAnswer::mounted},
                      // The desktop's automounter mounted it between the search and the call.
                      MountCase{"AlreadyMountedByTheAutomounter", MountAnswer::alreadyMounted},
                      MountCase{"MountPointReportedElsewhere", MountAnswer::reportedElsewhere}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoMountCase {
    const char* name;
    bool udisks;        // a stand-in UDisks2 on the bus at all
    const char* label;  // the label it reports
    MountAnswer answer; // how its Mount answers
    const char* type;   // the filesystem type it reports
    bool mountAsked;    // whether Connect is to ask it to mount
};

void PrintTo(const NoMountCase& noMount, std::ostream* out) {
    *out << noMount.name;
}

class NoMountTest : public MountOnConnectTest, public ::testing::WithParamInterface<NoMountCase> {};

TEST_P(NoMountTest, ConnectionFailsAsWithoutAKeyboard) {
    if (GetParam().udisks)
        StartStandIn(GetParam().label, GetParam().answer, GetParam().type);

    Connect(report);

    EXPECT_EQ(report.log, std::vector<std::string>{"Connection failed!"});
    EXPECT_EQ(report.boxKinds, std::vector{BoxKind::noKeyboard});
    EXPECT_FALSE(report.connected);
    EXPECT_EQ(FindKeyboardDrive(), "");
    if (GetParam().udisks) {
        EXPECT_EQ(MountAsked(), GetParam().mountAsked) << bus->MockLog(kUDisks);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoMountTest,
    ::testing::Values(
        NoMountCase{"MountRefused", true, kKeyboardVolumeLabel, MountAnswer::refused, "vfat", true},
        NoMountCase{"NoUDisks", false, "", MountAnswer::mounted, "", false},
        NoMountCase{"AnotherLabel", true, "VUZODEVODO", MountAnswer::mounted, "vfat", false},
        // The keyboard's volume is FAT: a stick with its label and another filesystem
        // does not get the kernel to mount that filesystem.
        NoMountCase{"NotFat", true, kKeyboardVolumeLabel, MountAnswer::mounted, "btrfs", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DoctorCase {
    const char* name;
    bool udisks;      // a stand-in UDisks2 on the bus at all
    const char* type; // the filesystem type it reports
    bool ok;
    const char* found; // a part of the udisks2 line
};

void PrintTo(const DoctorCase& doctor, std::ostream* out) {
    *out << doctor.name;
}

class DoctorTest : public MountOnConnectTest, public ::testing::WithParamInterface<DoctorCase> {};

// Doctor says whether Connect would have UDisks2 mount the keyboard, and mounts nothing.
TEST_P(DoctorTest, SaysWhetherConnectWouldHaveItMounted) {
    if (GetParam().udisks)
        StartStandIn(kKeyboardVolumeLabel, MountAnswer::mounted, GetParam().type);

    const Diagnosis diagnosis = Diagnose(true, report);

    EXPECT_EQ(diagnosis.verdict, Diagnosis::noKeyboard);
    const auto line = std::ranges::find(diagnosis.checks, "udisks2", &DiagnosisCheck::check);
    ASSERT_NE(line, diagnosis.checks.end());
    EXPECT_EQ(line->ok, GetParam().ok) << line->found;
    EXPECT_NE(line->found.find(GetParam().found), std::string::npos) << line->found;
    EXPECT_NE(line->found.find(Keyboard().LoopDevice()), std::string::npos) << line->found;
    if (GetParam().udisks) {
        EXPECT_FALSE(MountAsked()) << bus->MockLog(kUDisks);
    }
    EXPECT_EQ(FindKeyboardDrive(), "");
    EXPECT_TRUE(report.log.empty());
    EXPECT_TRUE(Keyboard().Trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoctorTest,
    ::testing::Values(DoctorCase{"WouldMount", true, "vfat", true, "Connect asks it to mount it"},
                      // The keyboard's volume is FAT: Connect mounts nothing else.
                      DoctorCase{"NotFat", true, "ext4", false, "its filesystem is ext4"},
                      DoctorCase{"NoUDisks", false, "", false, "UDisks2 does not answer"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
