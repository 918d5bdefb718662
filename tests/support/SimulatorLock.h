// SPDX-License-Identifier: MIT
// The machine-wide lock that serializes the end-to-end tests of every build tree and
// every user (see SimulatedKeyboard.h).
#pragma once

// Opens the lock file, read-only as flock needs, and returns its descriptor. It lives
// in root's state base of the simulated keyboards (scripts/sim-state), which root
// creates when missing; an ordinary user's tests need it made already
// (scripts/check-unprivileged does). Throws std::system_error or std::runtime_error.
int OpenSimulatorLock();
