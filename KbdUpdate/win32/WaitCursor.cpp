// SPDX-License-Identifier: MIT
#include "win32/WaitCursor.h"

namespace {

// WaitCursors alive and not paused: only the first sets the wait cursor and only the
// last restores the window's own, so that nested ones show one cursor.
int g_waits = 0;
// The window whose class cursor comes back.
HWND g_waitWindow = nullptr;

void ShowWaitCursor() {
    SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

// The cursor the system gives the window when the mouse moves over it.
void ShowWindowsCursor() {
    auto cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrW(g_waitWindow, GCLP_HCURSOR));
    SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
}

} // namespace

WaitCursor::WaitCursor(HWND window) {
    if (g_waits++ == 0) {
        g_waitWindow = window;
        ShowWaitCursor();
    }
}

WaitCursor::~WaitCursor() {
    if (--g_waits == 0)
        ShowWindowsCursor();
}

WaitCursorPause::WaitCursorPause() : m_pausedWaits(g_waits) {
    if (m_pausedWaits > 0)
        ShowWindowsCursor();
    g_waits = 0;
}

WaitCursorPause::~WaitCursorPause() {
    if (m_pausedWaits > 0)
        ShowWaitCursor();
    g_waits = m_pausedWaits;
}
