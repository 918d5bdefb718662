// SPDX-License-Identifier: MIT
// The application icon IDR_MAINFRAME from the program's resources.
#pragma once

#include "win32/Win32.h"

// The icon at the system's large icon size, or null for a program built without it.
// Shared: never destroyed.
HICON LoadAppIcon();
