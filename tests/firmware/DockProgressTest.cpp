// SPDX-License-Identifier: MIT
// The update's progress on the dock: the window's launcher entry updates on a session
// bus of the test's own, read as a dock reads them (a match on the interface), for an
// image written, a page that fails and the user's next action after it; and the update
// where no session bus exists.
#include "FirmwareUpdateFixture.h"
#include "NeedsPrivateBus.h"
#include "PrivateSessionBus.h"

#include <QPushButton>
#include <gmock/gmock.h>
#include <set>

namespace {

using testing::ElementsAreArray;

std::vector<std::string> PropertiesOf(const std::vector<LauncherEntrySignal>& updates) {
    std::vector<std::string> properties;
    for (const LauncherEntrySignal& update : updates)
        properties.push_back(update.properties);
    return properties;
}

class DockProgress : public FirmwareUpdateTest {
protected:
    void SetUp() override {
        RequirePrivateBus();
        if (IsSkipped() || HasFailure())
            return;
        bus.emplace();
        dock.emplace(bus->Address());
    }

    std::optional<PrivateSessionBus> bus;
    std::optional<LauncherEntryListener> dock;
};

// 1000 bytes: pages 2, 3, 0 and 1; the bar at 0, 25, 48, 74 and 100.
TEST_F(DockProgress, FollowsTheBarAndHidesItWhenThePagesEnd) {
    ChooseImage(1000);

    ClickChangeFirmware();

    ASSERT_EQ(Log().back(), "Writing flash memory finished successfully.");
    const auto& updates = dock->ReadThrough("progress-visible=false");
    EXPECT_THAT(PropertiesOf(updates),
                ElementsAreArray(
                    {"progress=0 progress-visible=true", "progress=0.25 progress-visible=true",
                     "progress=0.48 progress-visible=true", "progress=0.74 progress-visible=true",
                     "progress=1 progress-visible=true", "progress-visible=false"}));
    for (const LauncherEntrySignal& update : updates) {
        EXPECT_EQ(update.appUri, "application://" KESTA_DESKTOP_FILE_NAME);
        EXPECT_THAT(update.path, testing::StartsWith("/com/canonical/unity/launcherentry/"));
    }
}

// The dock hears of the bar's moves, not of every page: 1000 pages, 101 positions.
TEST_F(DockProgress, SendsOnlyWhenTheBarMoves) {
    ChooseImage(1000 * 256);

    ClickChangeFirmware();

    ASSERT_EQ(Log().back(), "Writing flash memory finished successfully.");
    const std::vector<std::string> properties =
        PropertiesOf(dock->ReadThrough("progress-visible=false"));
    EXPECT_EQ(properties.size(), 101u + 1u) << "0 to 100, then hidden";
    EXPECT_EQ(std::set<std::string>(properties.begin(), properties.end()).size(), properties.size())
        << "no position twice";
}

TEST_F(DockProgress, AFailedPageAsksForAttentionUntilTheUsersNextAction) {
    ChooseImage(1000);
    // The second page block.
    keyboard.failingWriteIndices = {4};

    ClickChangeFirmware();

    ASSERT_EQ(Log().back(), "ERROR! Failed to write flash page number 3!");
    EXPECT_THAT(
        PropertiesOf(dock->ReadThrough("progress-visible=false urgent=true")),
        ElementsAreArray({"progress=0 progress-visible=true", "progress=0.25 progress-visible=true",
                          "progress-visible=false urgent=true"}));

    // The address box, cancelled: a handler ran.
    boxes.Answer(ModalBoxes::PressButtonText(QStringLiteral("Cancel")));
    Button(dlg, IDC_CHANGE_ADDRESS)->setEnabled(true);
    Click(dlg, IDC_CHANGE_ADDRESS);

    const auto& updates = dock->ReadThrough("urgent=false");
    ASSERT_EQ(updates.size(), 4u);
    EXPECT_EQ(updates.back().properties, "urgent=false");
}

// No bus at the address the session gives, and none in the runtime directory either.
TEST_F(FirmwareUpdateTest, WithoutASessionBusTheUpdateRunsAsEver) {
    const TempDir runtime;
    const ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS",
                                  "unix:path=" + (runtime / "bus").string());
    const ScopedEnvironment noRuntimeBus("XDG_RUNTIME_DIR", runtime.Path().string());
    ChooseImage(1000);
    keyboard.failingWriteIndices = {4};

    ClickChangeFirmware();
    boxes.Answer(ModalBoxes::PressButtonText(QStringLiteral("Cancel")));
    Button(dlg, IDC_CHANGE_ADDRESS)->setEnabled(true);
    Click(dlg, IDC_CHANGE_ADDRESS);

    EXPECT_EQ(Log().back(), "ERROR! Failed to write flash page number 3!");
    EXPECT_EQ(boxes.Seen().size(), 2u) << "the file dialog and the address box, nothing else";
    ChooseImage(1000);
    keyboard.failingWriteIndices = {};
    ClickChangeFirmware();
    EXPECT_EQ(Log().back(), "Writing flash memory finished successfully.");
}

} // namespace
