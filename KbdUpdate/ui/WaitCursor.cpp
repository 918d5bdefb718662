// SPDX-License-Identifier: MIT
#include "ui/WaitCursor.h"

#include <QApplication>

namespace {

// WaitCursors alive and not paused: only the first sets the application's override
// cursor and only the last restores it, so that nested ones show one cursor.
int g_waits = 0;

} // namespace

WaitCursor::WaitCursor() {
    if (g_waits++ == 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
    if (--g_waits == 0)
        QApplication::restoreOverrideCursor();
}

WaitCursorPause::WaitCursorPause() : m_pausedWaits(g_waits) {
    if (m_pausedWaits > 0)
        QApplication::restoreOverrideCursor();
    g_waits = 0;
}

WaitCursorPause::~WaitCursorPause() {
    if (m_pausedWaits > 0)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    g_waits = m_pausedWaits;
}
