// SPDX-License-Identifier: MIT
// The wait cursor of the window's handlers: shown while Connect looks for the keyboard
// and while a change's blocks and its refresh go out, the normal cursor whenever a box
// asks the user something, and the normal cursor back when the handler ends, whether it
// succeeded, failed or was ended by a device error. The firmware update's cursor is
// tested with the update (tests/firmware).
#include "MainWindowFixture.h"
#include "ModalBox.h"
#include "ModelKeyboard.h"
#include "core/DeviceInfo.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// What the cursor was at each moment of one handler's run.
struct CursorRun {
    std::vector<Qt::CursorShape> atBlocks;
    std::vector<Qt::CursorShape> atBoxes;
    bool overrideLeft = true;
};

std::vector<Qt::CursorShape> g_atEnumerations;

std::vector<MountedVolume> NoVolumesSeenWithTheCursor() {
    g_atEnumerations.push_back(ProgramCursor());
    return {};
}

struct ChangeCase {
    const char* name;
    int button;
    const char* entry;
    void (*breakKeyboard)(ModelKeyboard&);
    // The boxes after the input box.
    std::size_t boxesAfterEntry;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class WaitCursorTest : public MainWindowTest, public testing::WithParamInterface<ChangeCase> {
protected:
    // Clicks the button; the input box, if one opens, gets the entry, every box after it
    // OK.
    CursorRun Run(int button, const char* entry) {
        CursorRun run;
        keyboard.observeWrite = [&](const CommandBlock&) {
            run.atBlocks.push_back(ProgramCursor());
        };
        ModalBoxes boxes;
        boxes.Answer([&](QWidget& box) {
            run.atBoxes.push_back(ProgramCursor());
            if (auto* value = box.findChild<QLineEdit*>(QStringLiteral("IDC_VALUE"))) {
                value->setText(QString::fromLatin1(entry));
                return ModalBoxes::PressButtonText(QStringLiteral("OK"))(box);
            }
            return ModalBoxes::Press(QMessageBox::Ok)(box);
        });
        for (int more = 0; more < 2; ++more)
            boxes.Answer([&](QWidget& box) {
                run.atBoxes.push_back(ProgramCursor());
                return ModalBoxes::Press(QMessageBox::Ok)(box);
            });
        Button(button)->setEnabled(true);
        Click(button);
        run.overrideLeft = QGuiApplication::overrideCursor() != nullptr;
        return run;
    }

    ModelKeyboard keyboard;
};

TEST_P(WaitCursorTest, WaitWhileTheBlocksGoOutNormalAtEveryBoxAndAfterTheHandler) {
    const ChangeCase& c = GetParam();
    c.breakKeyboard(keyboard);

    const CursorRun run = Run(c.button, c.entry);

    ASSERT_FALSE(run.atBlocks.empty());
    for (Qt::CursorShape shape : run.atBlocks)
        EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(run.atBoxes, std::vector<Qt::CursorShape>(1 + c.boxesAfterEntry, Qt::ArrowCursor))
        << "the input box, then the boxes the change showed";
    EXPECT_FALSE(run.overrideLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WaitCursorTest,
    testing::Values(
        ChangeCase{"AddressChanged", IDC_CHANGE_ADDRESS, "KESTA", [](ModelKeyboard&) {}, 0},
        ChangeCase{"CapacityChanged", IDC_CHANGE_BATTERY, "1500", [](ModelKeyboard&) {}, 0},
        // "Error!", then the rest of the handler.
        ChangeCase{"AddressRefused", IDC_CHANGE_ADDRESS, "KESTA",
                   [](ModelKeyboard& keyboard) { keyboard.failingWrites = {CMD_SET_ADDRESS}; }, 1},
        // The device error ends the handler; the guard's box shows it.
        ChangeCase{
            "DeviceErrorInTheRefresh", IDC_CHANGE_BATTERY, "1500",
            [](ModelKeyboard& keyboard) { keyboard.throwingReads = {CMD_GET_BATTERY_CAPACITY}; },
            1}),
    [](const auto& info) { return std::string(info.param.name); });

// Connect holds the window while it looks for the keyboard; the box that says there is
// none asks with the normal cursor, and the normal cursor stays.
TEST_F(MainWindowTest, ConnectWaitsWithTheWaitCursorAndRestoresIt) {
    g_atEnumerations.clear();
    g_pfnEnumerateVolumes = NoVolumesSeenWithTheCursor;
    ModalBoxes boxes;
    std::vector<Qt::CursorShape> atBoxes;
    boxes.Answer([&](QWidget& box) {
        atBoxes.push_back(ProgramCursor());
        return ModalBoxes::Press(QMessageBox::Ok)(box);
    });

    Click(IDC_CONNECT);

    ASSERT_FALSE(g_atEnumerations.empty());
    for (Qt::CursorShape shape : g_atEnumerations)
        EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(atBoxes, std::vector<Qt::CursorShape>{Qt::ArrowCursor});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
