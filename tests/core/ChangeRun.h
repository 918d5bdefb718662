// SPDX-License-Identifier: MIT
// Runs one change of the core against the simulator's keyboard model, from caches
// an earlier refresh filled, and checks what the user met, what the keyboard
// received and the field the change shows its result in.
#pragma once

#include "ExpectedBlocks.h"
#include "core/Changes.h"
#include "core/OperationReport.h"

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using ChangeFunction = ChangeOutcome (*)(const std::string& entry, OperationReport& report);

// A row of a change's table.
struct ChangeRow {
    const char* name;
    // What the user confirmed in the input box, as the box hands it over (8-bit text).
    std::string entry;
    // Command codes whose write, or whose read, fails.
    std::set<std::uint16_t> failingWrites;
    std::set<std::uint16_t> failingReads;
    // Log lines and message boxes ("[caption] text") in the order the user met them.
    std::vector<std::string> seen;
    std::vector<CommandBlock> sent;
    // The result field afterwards; the window starts with it empty.
    std::string fieldAfter;
    // What the change tells its caller.
    ChangeOutcome::Result result = ChangeOutcome::done;
};

inline void PrintTo(const ChangeRow& row, std::ostream* out) {
    *out << row.name;
}

// What every row of one change's table shares.
struct ChangeTable {
    ChangeFunction change;
    InfoField field;
};

// At most one box: "[Error]" ones are refusals, "[Error!]" ones failures. The
// outcome's message is the box's text, and a refresh comes back exactly when the
// change was done.
void ExpectRow(const ChangeTable& table, const ChangeRow& row);
