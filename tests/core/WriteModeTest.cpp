// SPDX-License-Identifier: MIT
// Switching the keyboard to write mode before a change.
#include "core/WriteMode.h"
#include "ExpectedBlocks.h"
#include "ModelKeyboard.h"
#include "OperationsTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Runs SwitchToWriteMode against a model keyboard, once with the write going through and once with
// it failing. Both tests then compare the result, the blocks sent, the model's mode and what the
// report saw. The fault has to be set before the call, as the write happens inside it.
TEST(SwitchToWriteMode, SendsTheKeyAndReportsNothing) {
    ModelKeyboard keyboard(TestKeyboard());
    RecordingReport report;

    EXPECT_TRUE(SwitchToWriteMode(report));

    EXPECT_EQ(keyboard.Written(), std::vector<CommandBlock>{WriteEnableBlock()});
    EXPECT_TRUE(keyboard.Model().InWriteMode()) << "the keyboard took the key";
    EXPECT_THAT(report.seen, IsEmpty());
}

TEST(SwitchToWriteMode, AFailedWriteShowsTheBoxThenLogsTheSameText) {
    ModelKeyboard keyboard(TestKeyboard());
    keyboard.failingWrites = {CMD_WRITE_ENABLE};
    RecordingReport report;

    EXPECT_FALSE(SwitchToWriteMode(report));

    // The failed attempt is recorded too, and the single entry shows that it is not repeated.
    EXPECT_EQ(keyboard.Written(), std::vector<CommandBlock>{WriteEnableBlock()});
    EXPECT_FALSE(keyboard.Model().InWriteMode());
    EXPECT_THAT(report.seen, ElementsAre("[Error!] ERROR! Can't switch to write mode!",
                                         "ERROR! Can't switch to write mode!"));
    EXPECT_THAT(report.boxKinds, ElementsAre(BoxKind::failure));
}

} // namespace
