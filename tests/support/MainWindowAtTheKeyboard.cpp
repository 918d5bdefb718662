// SPDX-License-Identifier: MIT
#include "MainWindowAtTheKeyboard.h"

void MainWindowAtTheKeyboard::SetUp() {
    SimulatedKeyboardTest::SetUp();
    // A skip or fatal failure in the base SetUp merely returns here.
    if (IsSkipped() || HasFatalFailure())
        return;
    dlg.show();
}
