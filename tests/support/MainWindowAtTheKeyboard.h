// SPDX-License-Identifier: MIT
// A suite whose tests drive a main window against the simulated keyboard that the
// suite shares (see SimulatedKeyboardTest). Read and click the window with WindowProbe,
// or through `user`, who answers the boxes and tells what they met.
#pragma once

#include "ConnectionStateGuard.h"
#include "SimulatedKeyboardTest.h"
#include "WindowUser.h"
#include "ui/KestaKeyboardUpdateDlg.h"

class MainWindowAtTheKeyboard : public SimulatedKeyboardTest {
protected:
    // The window starts disconnected and shown.
    void SetUp() override;

    // Outlives the window: after each test the mailbox is closed, so that the
    // simulator can go down, and the process-wide connection flag is cleared for the
    // next test's window.
    ConnectionStateGuard restore;
    CKestaKeyboardUpdateDlg dlg;
    WindowUser user{dlg};
};
