// SPDX-License-Identifier: MIT
#include "ChangeRun.h"

#include "ModelKeyboard.h"
#include "OperationsTest.h"
#include "RecordingReport.h"
#include "core/DeviceInfo.h"

#include <gtest/gtest.h>

void ExpectRow(const ChangeTable& table, const ChangeRow& row) {
    g_address = kKeyboardAddress;
    g_batteryCapacity = kKeyboardCapacityUnits;
    ModelKeyboard keyboard(TestKeyboard());
    keyboard.failingWrites = row.failingWrites;
    keyboard.failingReads = row.failingReads;
    RecordingReport report;

    table.change(row.entry, report);

    EXPECT_EQ(report.seen, row.seen);
    EXPECT_EQ(keyboard.Written(), row.sent);
    EXPECT_EQ(FieldText(report, table.field), row.fieldAfter);

    // The boxes among the lines, with their kinds.
    std::vector<BoxKind> expectedKinds;
    for (const std::string& line : row.seen) {
        if (line.starts_with("[Error] "))
            expectedKinds.push_back(BoxKind::refusal);
        else if (line.starts_with("[Error!] "))
            expectedKinds.push_back(BoxKind::failure);
    }
    EXPECT_LE(report.boxKinds.size(), 1u) << "at most one message box";
    EXPECT_EQ(report.boxKinds, expectedKinds);
}
