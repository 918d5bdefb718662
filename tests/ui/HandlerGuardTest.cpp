// SPDX-License-Identifier: MIT
// The guard every handler runs in: a fault ends the handler and is shown, never lost.
#include "ui/HandlerGuard.h"
#include "ModalBox.h"
#include "device/CFile.h"

#include <QDialog>
#include <cerrno>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs handlers through RunGuarded, some that throw and one that does not, and checks what the
// user would see. Each throwing case pairs a captureless lambda with the exact text its box must
// show. The answer is queued before the guarded call, because the box opens inside that call and
// has to be closed from there; what it showed is compared afterwards.
struct GuardCase {
    const char* name;
    void (*raise)();
    const char* expectedText;
};

class HandlerGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(HandlerGuardTest, ShowsTheFaultWithTheStopIconAndSkipsTheRestOfTheHandler) {
    QDialog owner;
    ModalBoxes boxes;
    boxes.Answer(ModalBoxes::Press(QMessageBox::Ok));
    bool restRan = false;
    RunGuarded(owner, [&] {
        GetParam().raise();
        restRan = true;
    });

    EXPECT_FALSE(restRan);
    // Stops the test here when no box was recorded, as the next line reads element 0.
    ASSERT_EQ(boxes.Seen().size(), 1u);
    const ModalBoxSeen& box = boxes.Seen()[0];
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.text, GetParam().expectedText);
    EXPECT_EQ(box.caption, "ui_tests");
    EXPECT_EQ(box.buttons, QStringList{"OK"});
}

INSTANTIATE_TEST_SUITE_P(
    Faults, HandlerGuardTest,
    ::testing::Values(
        GuardCase{
            "DeviceReadError",
            [] { throw CFileException(CFileException::hardIO, EIO, "/media/kesta/VARARIVE.SYS"); },
            "A device error occurred while the file was accessed (Input/output error): "
            "/media/kesta/VARARIVE.SYS"},
        GuardCase{"InvalidArgument", [] { throw std::invalid_argument("no local time"); },
                  "no local time"},
        GuardCase{"NotAnException", [] { throw 42; }, "An unknown error occurred."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HandlerGuard, HandlerWithoutFaultShowsNothing) {
    QDialog owner;
    ModalBoxes boxes;
    bool ran = false;
    // With no answer queued, a box opened here would still be recorded in Seen and fail the last
    // check.
    RunGuarded(owner, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(boxes.Seen().empty());
}

} // namespace
