// SPDX-License-Identifier: MIT
// Ctrl+C and SIGTERM during the firmware writing: an erase cut short leaves the
// keyboard without firmware, so once the writing has started they are only noted,
// as the window holds a request to close, and the tool stops after the update's
// closing refresh.
#pragma once

// From now on until the process ends, SIGINT and SIGTERM are noted instead of ending
// the process.
void HoldInterrupts();
// Whether one of them has arrived since HoldInterrupts().
bool InterruptReceived();
