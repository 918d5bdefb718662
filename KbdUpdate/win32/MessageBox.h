// SPDX-License-Identifier: MIT
// Message boxes of the program's windows: owned by a window and modal to it, one OK
// button.
#pragma once

#include "win32/Win32.h"

#include <string>

// The application name: the program file's name without its extension
// ("KestaKeyboardUpdate"), 8-bit text.
std::string ApplicationName();

// Shows `text` under `caption` (both 8-bit text) with one OK button and returns when
// the box has been closed. No icon unless `icon` names one (MB_ICONSTOP...).
void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT icon = 0);
