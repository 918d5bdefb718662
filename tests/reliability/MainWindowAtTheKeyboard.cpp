/*
 * Clears the connection flag before showing each test's window, and closes a mailbox left open
 * before the base class tears down.
 */
#include "Connection.h"
#include "MainWindowAtTheKeyboard.h"

#include "Mailbox.h"

void MainWindowAtTheKeyboard::SetUp() {
    SimulatedKeyboardTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    g_bConnected = false;
    dlg.show();
}

void MainWindowAtTheKeyboard::TearDown() {
    if (g_mailboxFile.IsOpen())
        g_mailboxFile.Close();
    g_bConnected = false;
    SimulatedKeyboardTest::TearDown();
}
