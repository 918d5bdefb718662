// SPDX-License-Identifier: MIT
// The busy cursor while a handler holds the window without a progress bar: Connect, a
// refresh, a change's blocks, the erase. Set when a WaitCursor is made and restored to
// the window's class cursor when the last one goes, an escaping error included, as the
// handler's scope ends before the handler guard shows the error.
#pragma once

#include "win32/Win32.h"

class WaitCursor {
public:
    explicit WaitCursor(HWND window);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The normal cursor for as long as it lives, where a wait cursor is shown: while the
// user is asked something (a box, the file dialog) or watches the bar move. The wait
// cursor comes back when it goes. Nothing happens where no wait cursor is shown.
class WaitCursorPause {
public:
    WaitCursorPause();
    ~WaitCursorPause();
    WaitCursorPause(const WaitCursorPause&) = delete;
    WaitCursorPause& operator=(const WaitCursorPause&) = delete;

private:
    int m_pausedWaits;
};
