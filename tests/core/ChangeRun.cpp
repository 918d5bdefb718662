// SPDX-License-Identifier: MIT
#include "ChangeRun.h"

#include "ModelKeyboard.h"
#include "OperationsTest.h"
#include "RecordingReport.h"
#include "core/DeviceInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

// Runs one table row: fills the global caches, sets the keyboard model's failures, calls the
// change, then compares what was reported, sent and returned. The setup comes before the call
// because the refresh sends the cached address and the failures must already be in place.
void ExpectRow(const ChangeTable& table, const ChangeRow& row) {
    g_address = kKeyboardAddress;
    g_batteryCapacity = kKeyboardCapacityUnits;
    ModelKeyboard keyboard(TestKeyboard());
    keyboard.failingWrites = row.failingWrites;
    keyboard.failingReads = row.failingReads;
    RecordingReport report;

    const ChangeOutcome outcome = table.change(row.entry, report);

    EXPECT_EQ(report.seen, row.seen);
    EXPECT_EQ(keyboard.Written(), row.sent);
    EXPECT_EQ(FieldText(report, table.field), row.fieldAfter);

    // The boxes among the lines, with their kinds.
    std::vector<BoxKind> expectedKinds;
    for (const std::string& line : row.seen) {
        // The bracket keeps the kinds apart: "[Error!] " does not start with "[Error] ". Plain log
        // lines add no kind.
        if (line.starts_with("[Error] "))
            expectedKinds.push_back(BoxKind::refusal);
        else if (line.starts_with("[Error!] "))
            expectedKinds.push_back(BoxKind::failure);
    }
    EXPECT_LE(report.boxKinds.size(), 1u) << "at most one message box";
    EXPECT_EQ(report.boxKinds, expectedKinds);

    EXPECT_EQ(outcome.result, row.result);
    if (row.result == ChangeOutcome::done) {
        EXPECT_EQ(outcome.message, "");
        // Leaves the function when there is no refresh, before the optional is dereferenced.
        ASSERT_TRUE(outcome.refresh.has_value());
        // The rows fail only the refresh's exchanges once the change went through.
        EXPECT_EQ(outcome.refresh->Complete(), row.failingReads.empty());
    } else {
        EXPECT_EQ(outcome.refresh, std::nullopt);
        const auto box = std::ranges::find_if(
            row.seen, [](const std::string& line) { return line.starts_with("["); });
        ASSERT_NE(box, row.seen.end());
        // Skips the caption: "[Error!] ERROR! Address not changed!" leaves "ERROR! Address not
        // changed!".
        EXPECT_EQ(box->substr(box->find("] ") + 2), outcome.message);
    }
}
