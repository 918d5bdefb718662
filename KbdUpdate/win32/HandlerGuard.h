// SPDX-License-Identifier: MIT
// Every message of the program's windows is handled inside this guard, so that no
// exception ever reaches the system's message loops.
#pragma once

#include "win32/Win32.h"

#include <functional>

// Runs `handler`. An exception that leaves it ends it there: the guard shows a message
// box owned by `owner`, with the stop icon, that describes the fault (for a
// CFileException: what went wrong, the OS error text and the path), and returns.
void RunGuarded(HWND owner, const std::function<void()>& handler);
