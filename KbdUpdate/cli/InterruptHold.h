// SPDX-License-Identifier: MIT
// Ctrl+C, Ctrl+\, SIGTERM and a terminal that hangs up during the firmware writing: an erase
// cut short leaves the keyboard without firmware, so once the writing has started they
// are only noted, as the window holds a request to close, and the tool stops after the
// update's closing refresh. On Windows a closed console, a sign-out or a shutdown, which
// end the process whatever it does, are held off until the last page where Windows
// gives the time.
#pragma once

// For the whole run: a write to a pipe nobody reads any more (a `tee` or a pager
// ended by the same Ctrl+C) fails with EPIPE instead of ending the process.
void IgnoreBrokenPipes();

// From now on until the process ends, SIGINT, SIGQUIT, SIGTERM and SIGHUP are noted
// instead of ending the process.
void HoldInterrupts();
// Whether one of them has arrived since HoldInterrupts().
bool InterruptReceived();
// The firmware writing has ended: a closed console, a sign-out or a shutdown (Windows)
// that waits for it may now end the process.
void FirmwareWritingEnded();
