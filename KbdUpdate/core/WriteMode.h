// SPDX-License-Identifier: MIT
// Switching the keyboard to write mode before a change.
#pragma once

#include <string>

class OperationReport;

inline const std::string kWriteModeFailure = "ERROR! Can't switch to write mode!";

// Sends CMD_WRITE_ENABLE. When the write fails, the user is shown an error box and,
// once it is closed, the same text is logged. Returns whether the block was written.
bool SwitchToWriteMode(OperationReport& report);
