// SPDX-License-Identifier: MIT
// Tests on a private bus with python3-dbusmock: skipped with the reason where the
// machine lacks dbus-daemon or python3-dbusmock, except under CI=true, where that
// fails them, so that a CI run never passes without them.
#pragma once

#include "PrivateSystemBus.h"

#include <gtest/gtest.h>

#include <optional>

// Only the skip-or-fail rule, for fixtures with a base of their own: skips or fails
// the current test when no private bus can run here.
void RequirePrivateBus();

class NeedsPrivateBus : public ::testing::Test {
protected:
    // Brings the bus up; skips or fails when it cannot run here.
    void SetUp() override;

    std::optional<PrivateSystemBus> bus;
};
