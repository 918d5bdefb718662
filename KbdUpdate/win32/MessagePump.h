// SPDX-License-Identifier: MIT
// Message processing inside a long operation, between its steps.
#pragma once

#include "win32/Win32.h"

// Takes and dispatches every message waiting in the thread's queue, the keyboard's for
// `modeless` through its dialog handling, and returns when none is left. A quit request
// taken here is posted again, for the message loop that is to end on it.
void ProcessPendingMessages(HWND modeless);
