// SPDX-License-Identifier: MIT
// End-to-end suites that talk to the simulated keyboard through the updater's own
// mailbox: g_mailboxFile is opened on the volume before each test and closed after.
#pragma once

#include "ConnectionStateGuard.h"
#include "SimulatedKeyboardTest.h"
#include "device/Mailbox.h"

#include <gtest/gtest.h>

class MailboxSession : public SimulatedKeyboardTest {
protected:
    void SetUp() override {
        SimulatedKeyboardTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CFileException error(CFileException::none, 0, "");
        ASSERT_TRUE(g_mailboxFile.Open(Keyboard().MailboxPath(), kMailboxOpenFlags, &error))
            << error.Description();
        Keyboard().ClearTrace();
    }
    // Writes a request from the aligned g_command, as the updater does. Returns the
    // block as it was sent.
    template <typename Build, typename... Args>
    static CommandBlock Send(Build build, Args... args) {
        build(g_command, args...);
        EXPECT_TRUE(MailboxWriteBlock(g_command));
        return g_command;
    }

    // Sends a reading command and reads its reply.
    template <typename Build, typename... Args> static CommandBlock Ask(Build build, Args... args) {
        Send(build, args...);
        EXPECT_TRUE(MailboxReadBlock(g_command));
        return g_command;
    }
    static CommandBlock Exchange(const CommandBlock& request) {
        return Ask([&](CommandBlock& block) { block = request; });
    }

private:
    // Closes the mailbox after each test: open files keep the volume busy, and
    // sim-down could not unmount it.
    ConnectionStateGuard m_restore;
};
