// SPDX-License-Identifier: MIT
// The flash's progress outside the window, for a user who looks away: on the dock or
// task manager, which reads the program's launcher entry (LauncherEntry) from the
// session bus. Shown while the pages are written; a failed page asks for attention
// until the user's next action.
#pragma once

#include "device/linux/LauncherEntry.h"

class TaskbarProgress {
public:
    TaskbarProgress();

    // The pages are being written, this far (0 to 100).
    void Show(int percent);
    // The pages have ended; after a failed one the entry asks for attention.
    void End(bool failed);
    // The user acts again (a handler starts): the call for attention is over.
    void UserActed();

private:
    LauncherEntry m_entry;
    bool m_failed = false;
};
