// Runs one Change handler of the main window against the scripted keyboard and
// records what the user saw, in order, and what was sent.
#pragma once

#include "ExpectedBlocks.h"
#include "KestaKeyboardUpdateDlg.h"
#include "ModalBox.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

using ChangeHandler = void (CKestaKeyboardUpdateDlg::*)();

// The keyboard's address and capacity that the caches hold from an earlier refresh.
inline constexpr Address kKeyboardAddress{'K', 'B', 'D', '0', '1'};
inline constexpr std::uint8_t kKeyboardCapacityUnits = 120;

struct ChangeSetup {
    ChangeHandler handler;
    // The field in which the change shows its result.
    int fieldId;
    // What the input box is answered with.
    ModalBoxes::Action inputAnswer;
    Address cachedAddress = kKeyboardAddress;
    std::uint8_t cachedCapacityUnits = kKeyboardCapacityUnits;
    std::set<std::uint16_t> failingWrites = {};
    std::set<std::uint16_t> failingReads = {};
};

struct ChangeRun {
    // Log lines and message boxes in the order the user met them; a box is written
    // "[caption] text".
    std::vector<std::string> seen;
    std::vector<CommandBlock> sent;
    // The input box as it came up.
    QString prompt;
    QString initialValue;
    // The result field afterwards; the window starts with it empty.
    QString fieldAfter;
};

// Every message box is checked to belong to the main window, with one OK button and
// no icon.
ChangeRun RunChange(const ChangeSetup& setup);

// A row of a Change handler's table.
struct ChangeRow {
    const char* name;
    // Put into the input box before OK; nothing means the box is cancelled.
    std::optional<QString> entry;
    std::set<std::uint16_t> failingWrites;
    std::set<std::uint16_t> failingReads;
    std::vector<std::string> seen;
    std::vector<CommandBlock> sent;
    QString fieldAfter;
};

inline void PrintTo(const ChangeRow& row, std::ostream* out) {
    *out << row.name;
}

// What every row of one handler's table shares.
struct ChangeTable {
    ChangeHandler handler;
    int fieldId;
    const char* prompt;
    // The caches hold the keyboard's values, so the box starts from them.
    const char* initialValue;
};

// Runs the row and checks the box's prompt and initial value, what the user saw,
// what was sent and the field afterwards.
void ExpectRow(const ChangeTable& table, const ChangeRow& row);
