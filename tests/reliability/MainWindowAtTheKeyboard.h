// A suite whose tests drive a main window against the simulated keyboard that the
// suite shares (see SimulatedKeyboardTest).
#pragma once

#include "KestaKeyboardUpdateDlg.h"
#include "SimulatedKeyboardTest.h"
#include "WindowUser.h"

class MainWindowAtTheKeyboard : public SimulatedKeyboardTest {
protected:
    // The window starts disconnected and shown.
    void SetUp() override;
    // Leaves the mailbox closed, so that the simulator can go down, and the
    // process-wide connection flag cleared for the next test's window.
    void TearDown() override;

    CKestaKeyboardUpdateDlg dlg;
    WindowUser user{dlg};
};
