// SPDX-License-Identifier: MIT
// Every handler of a window runs inside this guard, so that no exception ever reaches
// Qt's event loop.
#pragma once

#include <functional>

class QWidget;

// Runs `handler`. An exception that leaves it ends it there: the guard shows a
// message box owned by `owner`, with the critical icon, that describes the fault (for
// a CFileException: what went wrong, the OS error text and the path), and returns.
void RunGuarded(QWidget& owner, const std::function<void()>& handler);
