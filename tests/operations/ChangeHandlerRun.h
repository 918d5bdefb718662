// Runs one Change handler of the main window against the scripted keyboard and
// records what the user saw, in order, and what was sent.
#pragma once

#include "CommandBlock.h"
#include "KestaKeyboardUpdateDlg.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

// A row of a Change handler's table.
struct ChangeRow {
    const char* name;
    // Put into the input box before OK; nothing means the box is cancelled.
    std::optional<QString> entry;
    std::set<std::uint16_t> failingWrites;
    std::set<std::uint16_t> failingReads;
    // Log lines and message boxes in the order the user meets them; a box is written
    // "[caption] text".
    std::vector<std::string> seen;
    std::vector<CommandBlock> sent;
};

inline void PrintTo(const ChangeRow& row, std::ostream* out) {
    *out << row.name;
}

struct ChangeRun {
    std::vector<std::string> seen;
    std::vector<CommandBlock> sent;
    // The input box as it came up: its prompt and initial value.
    QString prompt;
    QString initialValue;
};

using ChangeHandler = void (CKestaKeyboardUpdateDlg::*)();

// The handler runs on a window whose caches hold the keyboard's values from an
// earlier refresh; every message box is checked to have one OK button and no icon.
ChangeRun RunChange(ChangeHandler handler, const ChangeRow& row);

// Expected blocks.
CommandBlock WriteEnableBlock();
std::vector<CommandBlock> Blocks(std::initializer_list<std::vector<CommandBlock>> parts);
// The keyboard's address and capacity that every run starts from.
inline constexpr Address kKeyboardAddress{'K', 'B', 'D', '0', '1'};
inline constexpr std::uint8_t kKeyboardCapacityUnits = 120;
