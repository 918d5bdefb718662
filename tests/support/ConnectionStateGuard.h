// SPDX-License-Identifier: MIT
// Leaves the program's process-wide connection state as a fresh start has it, whatever
// the test did: the mailbox file closed, g_bConnected false, and the block routines
// and the volume enumeration that were installed when the guard was made put back.
// Every fixture that connects, or installs routines of its own, holds one, so no test
// inherits a connection, a stand-in keyboard or a volume list from the one before. An
// open mailbox would also keep a simulated keyboard's volume busy, and it could not go
// down.
#pragma once

#include "core/Connection.h"
#include "device/DriveDiscovery.h"
#include "device/Mailbox.h"

#include <exception>
#include <gtest/gtest.h>

class ConnectionStateGuard {
public:
    ConnectionStateGuard()
        : m_write(g_pfnWriteBlock), m_read(g_pfnReadBlock), m_enumerate(g_pfnEnumerateVolumes) {}
    ~ConnectionStateGuard() {
        try {
            if (g_mailboxFile.IsOpen())
                g_mailboxFile.Close();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "closing the mailbox: " << error.what();
        }
        g_bConnected = false;
        g_pfnWriteBlock = m_write;
        g_pfnReadBlock = m_read;
        g_pfnEnumerateVolumes = m_enumerate;
    }
    ConnectionStateGuard(const ConnectionStateGuard&) = delete;
    ConnectionStateGuard& operator=(const ConnectionStateGuard&) = delete;

private:
    PFN_WRITE_BLOCK m_write;
    PFN_READ_BLOCK m_read;
    PFN_ENUMERATE_VOLUMES m_enumerate;
};
